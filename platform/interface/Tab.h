// One tab of a tab view: a label and the page view shown while the tab is selected.
// The tab owns its page; the page is a child of the tab view only while selected.
#pragma once

#include <memory>
#include <string>

#include "SupportDefs.h"

class BTabView;
class BView;

class BTab {
public:
  // Takes ownership of the view (which may be null).
  explicit BTab(BView* view = nullptr);
  BTab(const BTab&) = delete;
  BTab& operator=(const BTab&) = delete;
  virtual ~BTab();

  // Without a label of its own the tab shows its page's name.
  virtual void SetLabel(const char* label);
  const char* Label() const;

  // Replaces (and deletes) the page; takes ownership of the new one.
  virtual void SetView(BView* view);
  BView* View() const { return fView.get(); }

  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }
  bool IsSelected() const { return fSelected; }

  // Attaches the page under `owner` (the tab view's page container) or takes it away.
  virtual void Select(BView* owner);
  virtual void Deselect();

private:
  friend class BTabView;

  std::unique_ptr<BView> fView;
  std::string fLabel;
  bool fHasLabel = false;
  bool fEnabled = true;
  bool fSelected = false;
  BTabView* fTabView = nullptr;
};
