// A view, or a part a view draws itself (a tab, a menu, a menu item, an alert's
// button), as a screen reader sees it: its role, name, state and place on the screen
// from the view's own description, with the actions a person has (press, toggle) and,
// for a scroll bar, its value.
#pragma once

#include <QAccessibleInterface>

#include "Accessible.h"

class BView;
class QtAccessibleWindow;

class QtAccessibleView : public QAccessibleInterface,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface {
public:
  QtAccessibleView(const QtAccessibleWindow* window, BView* view, accessible_path path);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text which) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& value) override;
  QVariant maximumValue() const override;
  QVariant minimumValue() const override;
  QVariant minimumStepSize() const override;

  BView* View() const { return fView; }
  const accessible_path& Path() const { return fPath; }
  // The view's description, read under the window's lock (empty when it cannot be).
  accessible_description Describe() const;
  // A rectangle of the view on the screen, in Qt's logical pixels.
  QRect ToScreen(BRect viewRect) const;

protected:
  const QtAccessibleWindow* fWindow;
  BView* fView;
  accessible_path fPath;

private:
  bool IsScrollBar() const;
};
