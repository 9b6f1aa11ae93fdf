#include "QtAccessibleWindow.h"

#include "QtAccessibleEvents.h"
#include "QtAccessibleLock.h"
#include "QtAccessibleTextView.h"
#include "QtAccessibleView.h"
#include "QtHostWindow.h"
#include "ScrollBar.h"
#include "TextView.h"

namespace {

QAccessibleInterface* MakeInterface(const QString&, QObject* object)
{
  if (auto* host = dynamic_cast<QtHostWindow*>(object))
    return new QtAccessibleWindow(host);
  return nullptr;
}

} // namespace

void QtAccessibleWindow::InstallFactory()
{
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
  // The host may be gone already (Qt drops this when the widget is destroyed).
  for (const auto& [key, id] : fNodes)
    QAccessible::deleteAccessibleInterface(id);
  fNodes.clear();
}

QAccessible::Role QtAccessibleWindow::role() const
{
  return QAccessible::Window;
}

BView* QtAccessibleWindow::Root() const
{
  return fHost->Client()->HostRootView();
}

BWindow* QtAccessibleWindow::KitWindow() const
{
  BView* root = Root();
  return root != nullptr ? root->Window() : nullptr;
}

int QtAccessibleWindow::childCount() const
{
  BView* root = Root();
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
  const int count = childCount();
  for (int i = 0; i < count; i++) {
    if (this->child(i) == child)
      return i;
  }
  return -1;
}

QAccessibleInterface* QtAccessibleWindow::childAt(int x, int y) const
{
  const int count = childCount();
  for (int i = count - 1; i >= 0; i--) {
    QAccessibleInterface* candidate = child(i);
    if (candidate != nullptr && !candidate->state().invisible && candidate->rect().contains(x, y))
      return candidate;
  }
  return nullptr;
}

QAccessibleInterface* QtAccessibleWindow::focusChild() const
{
  BWindow* window = KitWindow();
  QtAccessibleLock lock(window);
  if (window == nullptr || !lock.IsReadable() || window->CurrentFocus() == nullptr)
    return nullptr;
  return Node(window->CurrentFocus());
}

QtAccessibleView* QtAccessibleWindow::Node(BView* view, const accessible_path& path) const
{
  const Key key(view, path);
  auto found = fNodes.find(key);
  if (found != fNodes.end())
    return static_cast<QtAccessibleView*>(QAccessible::accessibleInterface(found->second));
  QtAccessibleView* node;
  if (auto* textView = dynamic_cast<BTextView*>(view); textView != nullptr && path.empty())
    node = new QtAccessibleTextView(this, textView);
  else
    node = new QtAccessibleView(this, view, path);
  fNodes.emplace(key, QAccessible::registerAccessibleInterface(node));
  return node;
}

bool QtAccessibleWindow::Holds(const QtAccessibleView* node) const
{
  return fNodes.count(Key(node->View(), node->Path())) != 0;
}

void QtAccessibleWindow::ViewRemoved(const BView* view)
{
  auto it = fNodes.lower_bound(Key(view, {}));
  while (it != fNodes.end() && it->first.first == view) {
    QAccessible::deleteAccessibleInterface(it->second);
    it = fNodes.erase(it);
  }
}

void QtAccessibleWindow::Announce(const BView* view, accessible_event event, int32 start, int32 end)
{
  // Nothing is told about a view nobody has asked for yet.
  auto found = fNodes.find(Key(view, {}));
  if (found == fNodes.end() && event != B_ACCESSIBLE_FOCUS_CHANGED)
    return;
  QtAccessibleView* node = Node(const_cast<BView*>(view));
  switch (event) {
  case B_ACCESSIBLE_FOCUS_CHANGED: {
    QAccessibleEvent focus(node, QAccessible::Focus);
    qt_accessible_events::Send(&focus);
    break;
  }
  case B_ACCESSIBLE_NAME_CHANGED: {
    QAccessibleEvent name(node, QAccessible::NameChanged);
    qt_accessible_events::Send(&name);
    break;
  }
  case B_ACCESSIBLE_VALUE_CHANGED: {
    QAccessibleValueChangeEvent value(node, node->currentValue());
    qt_accessible_events::Send(&value);
    break;
  }
  case B_ACCESSIBLE_STATE_CHANGED: {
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
    auto* text = static_cast<QtAccessibleTextView*>(node);
    const QtTextOffsets offsets = text->Offsets();
    const int32 from = offsets.CharacterAt(start);
    const QString changed = offsets.Text(from, offsets.CharacterAt(end));
    if (event == B_ACCESSIBLE_TEXT_INSERTED) {
      QAccessibleTextInsertEvent inserted(node, from, changed);
      qt_accessible_events::Send(&inserted);
    } else {
      QAccessibleTextRemoveEvent removed(node, from, changed);
      qt_accessible_events::Send(&removed);
    }
    break;
  }
  case B_ACCESSIBLE_CARET_MOVED:
  case B_ACCESSIBLE_SELECTION_CHANGED: {
    auto* text = static_cast<QtAccessibleTextView*>(node);
    const QtTextOffsets offsets = text->Offsets();
    if (event == B_ACCESSIBLE_SELECTION_CHANGED) {
      QAccessibleTextSelectionEvent selection(node, offsets.CharacterAt(start),
                                              offsets.CharacterAt(end));
      selection.setCursorPosition(offsets.CharacterAt(end));
      qt_accessible_events::Send(&selection);
    }
    QAccessibleTextCursorEvent caret(node, offsets.CharacterAt(end));
    qt_accessible_events::Send(&caret);
    break;
  }
  }
}
