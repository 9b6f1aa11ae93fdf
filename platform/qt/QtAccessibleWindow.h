// A kit window as a screen reader sees it: a frame named by its title whose children
// are the window's views. The objects for views and their parts are made the first
// time anyone asks for them and live until their view leaves the window.
#pragma once

#include <QAccessibleWidget>
#include <map>
#include <utility>

#include "Accessible.h"

class BView;
class BWindow;
class QtAccessibleView;
class QtHostWindow;

class QtAccessibleWindow : public QAccessibleWidget {
public:
  explicit QtAccessibleWindow(QtHostWindow* host);
  ~QtAccessibleWindow() override;

  // Makes QAccessible build this for every host window.
  static void InstallFactory();

  QAccessible::Role role() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  // The object for a view or one of its parts, made on first request.
  QtAccessibleView* Node(BView* view, const accessible_path& path = {}) const;
  bool Holds(const QtAccessibleView* node) const;
  // The host window is being destroyed: every object goes, and the window reads as
  // empty until Qt drops it.
  void HostGone();
  // The view's objects and those of its parts go (the view left the window).
  void ViewRemoved(const BView* view);
  // Tells the screen reader which view has the focus (the window took it).
  void AnnounceFocus();
  // Passes what a view told on to the screen reader.
  void Announce(const BView* view, accessible_event event, int32 start, int32 end);

  BView* Root() const;
  BWindow* KitWindow() const;
  QtHostWindow* Host() const { return fHost; }

private:
  // The top-level part of the view that has the focus (an alert's button), or -1.
  static int32 FocusedPart(const BView* view);

  QtHostWindow* fHost;
  using Key = std::pair<const BView*, accessible_path>;
  mutable std::map<Key, QAccessible::Id> fNodes;
};
