/*
 * Stands for a kit window in Qt's accessibility tree and keeps the nodes of its views. The factory
 * makes one for a host window; nodes are then made when Node is first asked for them, registered
 * with Qt and filed in fNodes under view and path, so later questions about the same thing meet
 * the same object. Entries leave through ViewRemoved or HostGone. In the other direction, Announce
 * turns the kit's events into Qt events, converting byte offsets to character offsets on the way.
 */
#include "QtAccessibleWindow.h"

#include <algorithm>
#include <string_view>

#include "QtAccessibleChildren.h"
#include "QtAccessibleEvents.h"
#include "QtAccessibleLock.h"
#include "QtAccessibleTable.h"
#include "QtAccessibleTextView.h"
#include "QtAccessibleView.h"
#include "QtHostWindow.h"
#include "ScrollBar.h"
#include "TextView.h"

namespace {

// Judges by the object's real type, not by the class name Qt passes; null leaves other objects to
// Qt's other factories.
QAccessibleInterface* MakeInterface(const QString&, QObject* object)
{
  if (auto* host = dynamic_cast<QtHostWindow*>(object))
    return new QtAccessibleWindow(host);
  return nullptr;
}

// A text view's bytes as they stand.
std::string_view TextOf(const BView* view)
{
  const auto* textView = static_cast<const BTextView*>(view);
  return std::string_view(textView->Text(), static_cast<size_t>(textView->TextLength()));
}

} // namespace

void QtAccessibleWindow::InstallFactory()
{
  // The static's initializer runs once, so calling this again installs nothing more.
  static const bool sInstalled = [] {
    QAccessible::installFactory(&MakeInterface);
    return true;
  }();
  (void)sInstalled;
}

QtAccessibleWindow::QtAccessibleWindow(QtHostWindow* host)
    : QAccessibleWidget(host, QAccessible::Window), fHost(host)
{
  host->SetAccessible(this);
}

QtAccessibleWindow::~QtAccessibleWindow()
{
  HostGone();
}

QAccessible::Role QtAccessibleWindow::role() const
{
  return QAccessible::Window;
}

BView* QtAccessibleWindow::Root() const
{
  return fHost != nullptr ? fHost->Client()->HostRootView() : nullptr;
}

// After this Root and KitWindow give null, so children and focus come back empty and Node makes
// nothing new. The destructor runs it too; a second run finds no nodes to delete.
void QtAccessibleWindow::HostGone()
{
  for (const auto& [key, id] : fNodes)
    QAccessible::deleteAccessibleInterface(id);
  fNodes.clear();
  fHost = nullptr;
}

BWindow* QtAccessibleWindow::KitWindow() const
{
  BView* root = Root();
  return root != nullptr ? root->Window() : nullptr;
}

int QtAccessibleWindow::childCount() const
{
  BView* root = Root();
  // A null window leaves the lock unreadable, so a missing host ends in the same answer as a busy
  // window.
  QtAccessibleLock lock(KitWindow());
  return root != nullptr && lock.IsReadable() ? root->CountChildren() : 0;
}

QAccessibleInterface* QtAccessibleWindow::child(int index) const
{
  BView* root = Root();
  QtAccessibleLock lock(KitWindow());
  if (root == nullptr || !lock.IsReadable())
    return nullptr;
  BView* view = root->ChildAt(index);
  return view != nullptr ? Node(view) : nullptr;
}

int QtAccessibleWindow::indexOfChild(const QAccessibleInterface* child) const
{
  return IndexOfAccessibleChild(*this, child);
}

QAccessibleInterface* QtAccessibleWindow::childAt(int x, int y) const
{
  return AccessibleChildAt(*this, x, y);
}

QAccessibleInterface* QtAccessibleWindow::focusChild() const
{
  BWindow* window = KitWindow();
  QtAccessibleLock lock(window);
  if (window == nullptr || !lock.IsReadable() || window->CurrentFocus() == nullptr)
    return nullptr;
  BView* focus = window->CurrentFocus();
  const int32 part = FocusedPart(focus);
  return part >= 0 ? Node(focus, {part}) : Node(focus);
}

// Finds or makes the node for a view or one of its parts. The class is chosen once, from the
// description at the first request, and stays until the entry is removed. Gives null once the host
// is gone.
QtAccessibleView* QtAccessibleWindow::Node(BView* view, const accessible_path& path) const
{
  if (fHost == nullptr)
    return nullptr;
  const Key key(view, path);
  auto found = fNodes.find(key);
  if (found != fNodes.end())
    return static_cast<QtAccessibleView*>(QAccessible::accessibleInterface(found->second));
  // What the view says it is picks the object: a text view that lists lines (the
  // matches) is a list, not a text.
  accessible_description description;
  view->DescribeAccessible(path, &description);
  QtAccessibleView* node;
  auto* textView = dynamic_cast<BTextView*>(view);
  if (textView != nullptr && path.empty() && description.role == B_ACCESSIBLE_TEXT)
    node = new QtAccessibleTextView(this, textView);
  else if (path.empty() && description.role == B_ACCESSIBLE_TABLE)
    node = new QtAccessibleTable(this, view);
  else if (description.role == B_ACCESSIBLE_TABLE_CELL ||
           description.role == B_ACCESSIBLE_COLUMN_HEADER)
    node = new QtAccessibleTableCell(this, view, path);
  else
    node = new QtAccessibleView(this, view, path);
  // Registering hands the node to Qt's cache, which owns it from here; it has to be ended through
  // deleteAccessibleInterface, not delete.
  fNodes.emplace(key, QAccessible::registerAccessibleInterface(node));
  return node;
}

bool QtAccessibleWindow::Holds(const QtAccessibleView* node) const
{
  return fNodes.count(Key(node->View(), node->Path())) != 0;
}

void QtAccessibleWindow::ViewRemoved(const BView* view)
{
  // Keys sort by view, then path, and the empty path comes first, so the view's own node and those
  // of its parts lie side by side from here.
  auto it = fNodes.lower_bound(Key(view, {}));
  while (it != fNodes.end() && it->first.first == view) {
    QAccessible::deleteAccessibleInterface(it->second);
    it = fNodes.erase(it);
  }
}

void QtAccessibleWindow::AnnounceFocus()
{
  BWindow* window = KitWindow();
  QtAccessibleLock lock(window);
  if (window != nullptr && lock.IsReadable() && window->CurrentFocus() != nullptr)
    Announce(window->CurrentFocus(), B_ACCESSIBLE_FOCUS_CHANGED, 0, 0);
}

// Gives the index of the first top-level part whose description carries the focused flag, or -1
// when no part does and the focus belongs to the view as a whole.
int32 QtAccessibleWindow::FocusedPart(const BView* view)
{
  const int32 parts = view->CountAccessibleParts({});
  for (int32 i = 0; i < parts; i++) {
    accessible_description description;
    view->GetAccessibleDescription({i}, &description);
    if (description.state & B_ACCESSIBLE_FOCUSED)
      return i;
  }
  return -1;
}

// The meaning of start and end depends on the event: byte offsets for text, caret and selection,
// the part's index in start for B_ACCESSIBLE_PART_FOCUSED, and unused for the rest. The Qt events
// live on the stack, so Send has to be finished with them when it returns.
void QtAccessibleWindow::Announce(const BView* view, accessible_event event, int32 start, int32 end)
{
  if (fHost == nullptr)
    return;
  // Nothing is told about a view nobody has asked for yet.
  const bool focus = event == B_ACCESSIBLE_FOCUS_CHANGED || event == B_ACCESSIBLE_PART_FOCUSED;
  auto found = fNodes.find(Key(view, {}));
  if (found == fNodes.end() && !focus)
    return;
  QtAccessibleView* node = Node(const_cast<BView*>(view));
  switch (event) {
  case B_ACCESSIBLE_FOCUS_CHANGED:
  case B_ACCESSIBLE_PART_FOCUSED: {
    // A view whose focus is on a part of its own (an alert's button) is heard as that
    // part.
    const int32 part = event == B_ACCESSIBLE_PART_FOCUSED ? start : FocusedPart(view);
    QtAccessibleView* focused = part >= 0 ? Node(const_cast<BView*>(view), {part}) : node;
    QAccessibleEvent focusEvent(focused, QAccessible::Focus);
    qt_accessible_events::Send(&focusEvent);
    break;
  }
  case B_ACCESSIBLE_NAME_CHANGED: {
    QAccessibleEvent name(node, QAccessible::NameChanged);
    qt_accessible_events::Send(&name);
    break;
  }
  case B_ACCESSIBLE_DESCRIPTION_CHANGED: {
    QAccessibleEvent changed(node, QAccessible::DescriptionChanged);
    qt_accessible_events::Send(&changed);
    break;
  }
  case B_ACCESSIBLE_VALUE_CHANGED: {
    // A scroll bar's number; a menu field's choice is its text.
    const QVariant value = node->interface_cast(QAccessible::ValueInterface) != nullptr
                               ? node->currentValue()
                               : QVariant(node->text(QAccessible::Value));
    QAccessibleValueChangeEvent changed(node, value);
    qt_accessible_events::Send(&changed);
    break;
  }
  case B_ACCESSIBLE_STATE_CHANGED: {
    // These bits name what may have changed, not the new values; a listener reads those from
    // state().
    QAccessible::State changed;
    changed.checked = true;
    changed.disabled = true;
    changed.selected = true;
    QAccessibleStateChangeEvent state(node, changed);
    qt_accessible_events::Send(&state);
    break;
  }
  case B_ACCESSIBLE_TEXT_INSERTED:
  case B_ACCESSIBLE_TEXT_REMOVING: {
    // Told while the window is locked on this thread: the view is read at once, and
    // only as far as the change (no table of the whole text while typing).
    const std::string_view bytes = TextOf(view);
    start = std::clamp<int32>(start, 0, static_cast<int32>(bytes.size()));
    // start is clamped first because it is the lower bound for end; start <= end then keeps substr
    // in range. With 10 bytes, 12 and 15 both become 10 and the change is empty.
    end = std::clamp<int32>(end, start, static_cast<int32>(bytes.size()));
    // With é stored in two bytes, a change at byte 3 of "née" starts at character 2.
    const int32 from = QtTextOffsets::CountCharacters(bytes.substr(0, start));
    const QString changed = QtTextOffsets(std::string(bytes.substr(start, end - start))).Whole();
    if (event == B_ACCESSIBLE_TEXT_INSERTED) {
      QAccessibleTextInsertEvent inserted(node, from, changed);
      qt_accessible_events::Send(&inserted);
    } else {
      // The removed text is read from the view, so this event has to be announced before the bytes
      // are deleted.
      QAccessibleTextRemoveEvent removed(node, from, changed);
      qt_accessible_events::Send(&removed);
    }
    break;
  }
  case B_ACCESSIBLE_CARET_MOVED:
  case B_ACCESSIBLE_SELECTION_CHANGED: {
    const std::string_view bytes = TextOf(view);
    start = std::clamp<int32>(start, 0, static_cast<int32>(bytes.size()));
    end = std::clamp<int32>(end, start, static_cast<int32>(bytes.size()));
    const int32 from = QtTextOffsets::CountCharacters(bytes.substr(0, start));
    const int32 to = from + QtTextOffsets::CountCharacters(bytes.substr(start, end - start));
    if (event == B_ACCESSIBLE_SELECTION_CHANGED) {
      QAccessibleTextSelectionEvent selection(node, from, to);
      selection.setCursorPosition(to);
      qt_accessible_events::Send(&selection);
    }
    // Sent for both events, after the selection when there is one; the caret is reported at the
    // end of the range.
    QAccessibleTextCursorEvent caret(node, to);
    qt_accessible_events::Send(&caret);
    break;
  }
  }
}
