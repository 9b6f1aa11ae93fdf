// A row of tabs over a page area. Selecting a tab attaches its page in the page area
// and takes the previous page away, so a page is attached only while its tab is
// selected. Clicks on a tab and the arrow keys (with the focus) select.
#pragma once

#include <memory>
#include <vector>

#include "InterfaceDefs.h"
#include "Tab.h"
#include "View.h"

class BTabView : public BView {
public:
  BTabView(BRect frame, const char* name, button_width width = B_WIDTH_AS_USUAL,
           uint32 resizingMode = B_FOLLOW_ALL,
           uint32 flags = B_FULL_UPDATE_ON_RESIZE | B_WILL_DRAW | B_NAVIGABLE_JUMP |
                          B_FRAME_EVENTS | B_NAVIGABLE);
  ~BTabView() override;
  void GetAccessibleDescription(const accessible_path& path,
                                accessible_description* description) const override;
  int32 CountAccessibleParts(const accessible_path& path) const override;
  bool DoAccessibleAction(const accessible_path& path) override;

  void AllAttached() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void FrameResized(float width, float height) override;
  void MakeFocus(bool focused = true) override;
  void WindowActivated(bool active) override;
  // The page area takes the same colour.
  using BView::SetViewColor;
  void SetViewColor(rgb_color color) override;

  // Adds a tab for `target` (owned from now on); with no tab given, a new one.
  virtual void AddTab(BView* target, BTab* tab = nullptr);
  // Takes the tab out (its page detached) and hands it back; null past the end.
  virtual BTab* RemoveTab(int32 index);
  BTab* TabAt(int32 index) const;
  int32 CountTabs() const { return static_cast<int32>(fTabs.size()); }

  // Selects a tab: its page is attached in the page area, the previous page detached.
  virtual void Select(int32 index);
  int32 Selection() const { return fSelection; }

  // The height of the row of tabs; the page area lies below it.
  float TabHeight() const;
  // The view that holds the selected page, below the tabs.
  BView* ContainerView() const { return fContainer; }
  // Where the tab at `index` is drawn.
  BRect TabFrame(int32 index) const;

private:
  std::vector<std::unique_ptr<BTab>> fTabs;
  BView* fContainer = nullptr;
  button_width fWidth;
  int32 fSelection = -1;
};
