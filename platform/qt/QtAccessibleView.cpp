/*
 * Answers Qt's accessibility questions about one view or one part of it, named by a path of part
 * indexes that is empty for the view itself. Role, state, text and rectangle come from a fresh
 * description that the view gives under the window's lock; nothing of it is kept between calls.
 * Parents and children are looked up through fWindow, which yields the same node for the same view
 * and path. The value methods serve scroll bars alone, and interface_cast keeps other views from
 * them.
 */
#include "QtAccessibleView.h"

#include <QWidget>
#include <QWindow>
#include <cmath>

#include "QtAccessibleChildren.h"
#include "QtAccessibleLock.h"
#include "QtAccessibleWindow.h"
#include "QtHostWindow.h"
#include "ScrollBar.h"
#include "View.h"

namespace {

// Maps the kit's roles to Qt's one by one; a value that no case names is reported as a pane.
QAccessible::Role RoleOf(accessible_role role)
{
  switch (role) {
  case B_ACCESSIBLE_PANE:
    return QAccessible::Pane;
  case B_ACCESSIBLE_TEXT:
    return QAccessible::EditableText;
  case B_ACCESSIBLE_PUSH_BUTTON:
    return QAccessible::PushButton;
  case B_ACCESSIBLE_CHECK_BOX:
    return QAccessible::CheckBox;
  case B_ACCESSIBLE_LABEL:
    return QAccessible::StaticText;
  case B_ACCESSIBLE_PANEL:
    return QAccessible::Grouping;
  case B_ACCESSIBLE_PAGE_TAB_LIST:
    return QAccessible::PageTabList;
  case B_ACCESSIBLE_PAGE_TAB:
    return QAccessible::PageTab;
  case B_ACCESSIBLE_SCROLL_BAR:
    return QAccessible::ScrollBar;
  case B_ACCESSIBLE_MENU_BAR:
    return QAccessible::MenuBar;
  case B_ACCESSIBLE_MENU:
    return QAccessible::PopupMenu;
  case B_ACCESSIBLE_MENU_ITEM:
    return QAccessible::MenuItem;
  case B_ACCESSIBLE_SEPARATOR:
    return QAccessible::Separator;
  case B_ACCESSIBLE_COMBO_BOX:
    return QAccessible::ComboBox;
  case B_ACCESSIBLE_ALERT:
    return QAccessible::AlertMessage;
  case B_ACCESSIBLE_TABLE:
    return QAccessible::Table;
  case B_ACCESSIBLE_TABLE_CELL:
    return QAccessible::Cell;
  case B_ACCESSIBLE_COLUMN_HEADER:
    return QAccessible::ColumnHeader;
  case B_ACCESSIBLE_RADIO_BUTTON:
    return QAccessible::RadioButton;
  case B_ACCESSIBLE_STATUS:
    return QAccessible::StatusBar;
  case B_ACCESSIBLE_LIST:
    return QAccessible::List;
  case B_ACCESSIBLE_LIST_ITEM:
    return QAccessible::ListItem;
  }
  return QAccessible::Pane;
}

bool Pressable(accessible_role role)
{
  return role == B_ACCESSIBLE_PUSH_BUTTON || role == B_ACCESSIBLE_MENU_ITEM ||
         role == B_ACCESSIBLE_PAGE_TAB;
}

} // namespace

QtAccessibleView::QtAccessibleView(const QtAccessibleWindow* window, BView* view,
                                   accessible_path path)
    : fWindow(window), fView(view), fPath(std::move(path))
{
}

// Valid while the window's table has an entry for this view and path; the view is compared as a
// pointer and not read.
bool QtAccessibleView::isValid() const
{
  return fWindow->Holds(this);
}

QWindow* QtAccessibleView::window() const
{
  return fWindow->Host()->windowHandle();
}

// When the window cannot be read the description keeps its default values, so callers get an
// answer without a failure path of their own.
accessible_description QtAccessibleView::Describe() const
{
  accessible_description description;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    fView->DescribeAccessible(fPath, &description);
  return description;
}

QAccessibleInterface* QtAccessibleView::parent() const
{
  if (!fPath.empty()) {
    // Dropping the last index gives the enclosing part: {2, 0} belongs to {2}, and {2} to the
    // empty path, the view itself.
    accessible_path up(fPath.begin(), fPath.end() - 1);
    return fWindow->Node(fView, up);
  }
  QtAccessibleLock lock(fWindow->KitWindow());
  BView* parentView = lock.IsReadable() ? fView->Parent() : nullptr;
  // The root view is skipped: its children name the window object as their parent, matching
  // QtAccessibleWindow::child. A view without a parent, or an unreadable window, gets the same
  // answer.
  if (parentView == nullptr || parentView == fWindow->Root())
    return const_cast<QtAccessibleWindow*>(fWindow);
  return fWindow->Node(parentView);
}

// A view's children are its parts, then (for the view itself) its child views.
int QtAccessibleView::childCount() const
{
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable())
    return 0;
  int count = fView->CountAccessibleParts(fPath);
  if (fPath.empty())
    count += fView->CountChildren();
  return count;
}

QAccessibleInterface* QtAccessibleView::child(int index) const
{
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable() || index < 0)
    return nullptr;
  const int parts = fView->CountAccessibleParts(fPath);
  // Parts come first, as childCount counts them. With 3 parts and 2 child views, index 1 is part
  // 1, index 3 is ChildAt(0) and index 4 is ChildAt(1).
  if (index < parts) {
    accessible_path down = fPath;
    down.push_back(index);
    return fWindow->Node(fView, down);
  }
  if (!fPath.empty())
    return nullptr;
  BView* childView = fView->ChildAt(index - parts);
  return childView != nullptr ? fWindow->Node(childView) : nullptr;
}

int QtAccessibleView::indexOfChild(const QAccessibleInterface* child) const
{
  // Comparing pointers is enough, since the window hands out one node for a given view and path.
  return IndexOfAccessibleChild(*this, child);
}

QAccessibleInterface* QtAccessibleView::childAt(int x, int y) const
{
  return AccessibleChildAt(*this, x, y);
}

QString QtAccessibleView::text(QAccessible::Text which) const
{
  const accessible_description description = Describe();
  switch (which) {
  case QAccessible::Name:
    return QString::fromStdString(description.name);
  case QAccessible::Description:
    return QString::fromStdString(description.description);
  case QAccessible::Accelerator:
    return QString::fromStdString(description.keyBinding);
  case QAccessible::Value:
    if (IsScrollBar())
      return currentValue().toString();
    // A combo box has no number, so its description serves as its value too; Announce sends this
    // text when the choice changes.
    if (description.role == B_ACCESSIBLE_COMBO_BOX)
      return QString::fromStdString(description.description);
    return QString();
  default:
    return QString();
  }
}

QRect QtAccessibleView::ToScreen(BRect viewRect) const
{
  QtAccessibleLock lock(fWindow->KitWindow());
  if (!lock.IsReadable() || !viewRect.IsValid())
    return QRect();
  // The view's rectangle in the window, then on the screen as the host window stands.
  const BRect inWindow = fView->_FrameInWindow();
  // Turns the view's own coordinates, which scrolling moves, into the window's. With the frame at
  // (20, 50) and the bounds starting at (0, 100), shift is (20, -50), and a point (5, 110) lands
  // at (25, 60).
  const BPoint shift = inWindow.LeftTop() - fView->Bounds().LeftTop();
  const QPointF topLeft(viewRect.left + shift.x, viewRect.top + shift.y);
  const QPoint origin = fWindow->Host()->mapToGlobal(QPoint(0, 0));
  // Floor rounds towards the upper left for negative positions too, where a plain cast would turn
  // -0.5 into 0. The size counts both edge pixels, so a Width() of 9 becomes 10 pixels.
  return QRect(origin + QPoint(static_cast<int>(std::floor(topLeft.x())),
                               static_cast<int>(std::floor(topLeft.y()))),
               QSize(static_cast<int>(std::lround(viewRect.Width())) + 1,
                     static_cast<int>(std::lround(viewRect.Height())) + 1));
}

QRect QtAccessibleView::rect() const
{
  return ToScreen(Describe().frame);
}

QAccessible::Role QtAccessibleView::role() const
{
  return RoleOf(Describe().role);
}

QAccessible::State QtAccessibleView::state() const
{
  const accessible_description description = Describe();
  const uint32 flags = description.state;
  QAccessible::State state;
  state.focused = (flags & B_ACCESSIBLE_FOCUSED) != 0;
  // A focused view counts as focusable even if its description sets only the focused flag.
  state.focusable = (flags & (B_ACCESSIBLE_FOCUSABLE | B_ACCESSIBLE_FOCUSED)) != 0;
  state.disabled = (flags & B_ACCESSIBLE_DISABLED) != 0;
  state.checkable = (flags & B_ACCESSIBLE_CHECKABLE) != 0;
  state.checked = (flags & B_ACCESSIBLE_CHECKED) != 0;
  state.readOnly = (flags & B_ACCESSIBLE_READ_ONLY) != 0;
  state.editable = description.role == B_ACCESSIBLE_TEXT && !state.readOnly;
  state.multiLine = description.role == B_ACCESSIBLE_TEXT;
  state.selectable = (flags & B_ACCESSIBLE_SELECTABLE) != 0;
  state.selected = (flags & B_ACCESSIBLE_SELECTED) != 0;
  state.invisible = (flags & B_ACCESSIBLE_HIDDEN) != 0;
  state.hasPopup = (flags & B_ACCESSIBLE_HAS_POPUP) != 0;
  state.defaultButton = (flags & B_ACCESSIBLE_DEFAULT) != 0;
  return state;
}

bool QtAccessibleView::IsScrollBar() const
{
  return fPath.empty() && dynamic_cast<BScrollBar*>(fView) != nullptr;
}

void* QtAccessibleView::interface_cast(QAccessible::InterfaceType type)
{
  if (type == QAccessible::ActionInterface)
    return static_cast<QAccessibleActionInterface*>(this);
  // The value methods cast fView to BScrollBar without a check, so refusing the interface here is
  // what keeps them from other kinds of view.
  if (type == QAccessible::ValueInterface && IsScrollBar())
    return static_cast<QAccessibleValueInterface*>(this);
  return nullptr;
}

// Offers at most one action, which is why doAction need not tell the view which one is meant.
// Disabled controls offer none, and neither does a pressable one that opens a popup.
QStringList QtAccessibleView::actionNames() const
{
  const accessible_description description = Describe();
  if (description.state & B_ACCESSIBLE_DISABLED)
    return {};
  if (description.role == B_ACCESSIBLE_CHECK_BOX || description.role == B_ACCESSIBLE_RADIO_BUTTON)
    return {toggleAction()};
  if (Pressable(description.role) && !(description.state & B_ACCESSIBLE_HAS_POPUP))
    return {pressAction()};
  return {};
}

void QtAccessibleView::doAction(const QString& actionName)
{
  // Asking again here drops an unknown name, and a control disabled since the names were read.
  if (!actionNames().contains(actionName))
    return;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    fView->DoAccessibleAction(fPath);
}

QStringList QtAccessibleView::keyBindingsForAction(const QString& actionName) const
{
  const accessible_description description = Describe();
  if (actionName != pressAction() || description.keyBinding.empty())
    return {};
  return {QString::fromStdString(description.keyBinding)};
}

QVariant QtAccessibleView::currentValue() const
{
  QtAccessibleLock lock(fWindow->KitWindow());
  // An unreadable window gives an empty variant rather than 0, which would pass for a real
  // position.
  if (!lock.IsReadable())
    return QVariant();
  return static_cast<double>(static_cast<BScrollBar*>(fView)->Value());
}

void QtAccessibleView::setCurrentValue(const QVariant& value)
{
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    static_cast<BScrollBar*>(fView)->SetValue(value.toFloat());
}

QVariant QtAccessibleView::maximumValue() const
{
  float low = 0;
  float high = 0;
  QtAccessibleLock lock(fWindow->KitWindow());
  // GetRange fills both ends at once and the low one is dropped here; the answer stays 0 when the
  // window cannot be read.
  if (lock.IsReadable())
    static_cast<BScrollBar*>(fView)->GetRange(&low, &high);
  return static_cast<double>(high);
}

QVariant QtAccessibleView::minimumValue() const
{
  float low = 0;
  float high = 0;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    static_cast<BScrollBar*>(fView)->GetRange(&low, &high);
  return static_cast<double>(low);
}

QVariant QtAccessibleView::minimumStepSize() const
{
  // The step stays 1 when the window cannot be read.
  float small = 1;
  float big = 1;
  QtAccessibleLock lock(fWindow->KitWindow());
  if (lock.IsReadable())
    static_cast<BScrollBar*>(fView)->GetSteps(&small, &big);
  return static_cast<double>(small);
}
