/*
 * Shows a kit menu as a QMenu and reports to its client what happens there. Opening one copies the
 * items into actions and creates a session, shared by the host, the event filter and the queued
 * callbacks; clearing the session's client silences them all. Choices reach the client at once,
 * while closing and sideways moves are queued until Qt has finished with the event. The free
 * functions at the end inspect the innermost open popup or post input events to it, so their
 * effect shows only once the event loop runs.
 */
#include "QtPopupMenu.h"

#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "Errors.h"
#include "InterfaceDefs.h"
#include "Menu.h"
#include "MenuItem.h"
#include "Mnemonics.h"

namespace pn_qt {
namespace {

// One open popup: who asked for it, and whether it is still owed a call back.
struct Session {
  PopupMenuClient* client = nullptr;
  // Becomes null by itself when the menu is destroyed, so a late callback can test it.
  QPointer<QMenu> menu;
};

// Command is written as Ctrl and Control as Meta, the reverse of what QtInput::Modifiers does.
// Command and Shift with 's' give "Ctrl+Shift+S"; an item without a shortcut key gives an empty
// string.
QString ShortcutText(const BMenuItem* item)
{
  uint32 modifiers = 0;
  const char key = item->Shortcut(&modifiers);
  if (key == 0)
    return QString();
  QString text;
  if (modifiers & B_CONTROL_KEY)
    text += QStringLiteral("Meta+");
  if (modifiers & B_COMMAND_KEY)
    text += QStringLiteral("Ctrl+");
  if (modifiers & B_OPTION_KEY)
    text += QStringLiteral("Alt+");
  if (modifiers & B_SHIFT_KEY)
    text += QStringLiteral("Shift+");
  return text + QString(QChar(key)).toUpper();
}

QString Escaped(const std::string& text)
{
  // An ampersand in a label is a letter, not a mnemonic.
  return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The label with its letter marked (Mnemonics.h: the letter chooses the item while
// the menu is open) and its shortcut.
QString ActionText(const BMenuItem* item, int32 mnemonic)
{
  const std::string label = item->Label();
  QString text;
  // The index counts bytes of the label, and one outside it leaves the label unmarked. The halves
  // are escaped separately so that the mark itself isn't doubled: "Save & Quit" with index 7
  // becomes "Save && &Quit".
  if (mnemonic >= 0 && mnemonic < static_cast<int32>(label.size())) {
    const size_t at = static_cast<size_t>(mnemonic);
    text = Escaped(label.substr(0, at)) + QLatin1Char('&') + Escaped(label.substr(at));
  } else {
    text = Escaped(label);
  }
  const QString shortcut = ShortcutText(item);
  // QMenu shows what follows a tab in its shortcut column, and open_popup_item_label cuts the text
  // at the same tab.
  if (!shortcut.isEmpty())
    text += QLatin1Char('\t') + shortcut;
  return text;
}

void Fill(QMenu* target, const BMenu* menu)
{
  QActionGroup* radio = nullptr;
  if (menu->IsRadioMode()) {
    radio = new QActionGroup(target);
    // ExclusiveOptional allows a radio menu with no item marked.
    radio->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  }
  // Separators get an empty label to keep the indices of `labels` and `mnemonics` equal to those
  // of the menu's items.
  std::vector<std::string> labels;
  for (int32 i = 0; i < menu->CountItems(); i++)
    labels.push_back(menu->ItemAt(i)->IsSeparator() ? std::string() : menu->ItemAt(i)->Label());
  const std::vector<int32> mnemonics = menu_mnemonics(labels);
  for (int32 i = 0; i < menu->CountItems(); i++) {
    BMenuItem* item = menu->ItemAt(i);
    QAction* action = nullptr;
    if (item->IsSeparator()) {
      action = target->addSeparator();
    } else if (BMenu* submenu = item->Submenu()) {
      QMenu* child = target->addMenu(ActionText(item, mnemonics[static_cast<size_t>(i)]));
      Fill(child, submenu);
      action = child->menuAction();
    } else {
      action = target->addAction(ActionText(item, mnemonics[static_cast<size_t>(i)]));
    }
    // The action carries the bare item pointer, which the triggered handler in Open hands to the
    // client. The action doesn't own it, so the kit's items have to outlive the open popup.
    action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    if (item->IsSeparator())
      continue;
    action->setEnabled(item->IsEnabled());
    // In radio mode even unmarked items are checkable; elsewhere only marked ones are. Items with
    // a submenu stay out of the exclusive group.
    if (radio != nullptr || item->IsMarked()) {
      action->setCheckable(true);
      action->setChecked(item->IsMarked());
      if (radio != nullptr && item->Submenu() == nullptr)
        radio->addAction(action);
    }
  }
}

// What the open popup passes on to its client: Left and Right at its top level, and
// the pointer outside all of its menus (over the menu bar's other titles).
class PopupInput : public QObject {
public:
  // The menu is the filter's parent and deletes it along with itself.
  PopupInput(QMenu* root, std::shared_ptr<Session> session)
      : QObject(root), fRoot(root), fSession(std::move(session))
  {
  }

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::KeyPress:
      // Keys that go to a submenu are left to Qt, which uses Left there to go back a level.
      return watched == fRoot && TopLevelKey(static_cast<QKeyEvent*>(event)->key());
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint global = mouse->globalPosition().toPoint();
      if (fSession->client == nullptr || OverAMenu(global))
        return false;
      const BPoint where(global.x(), global.y());
      // The client's answer decides whether the event stops here (true) or goes on to the QMenu.
      return fSession->client->PopupPointerOutside(where,
                                                   event->type() == QEvent::MouseButtonPress);
    }
    default:
      return false;
    }
  }

private:
  // Left always asks for the previous menu, but Right asks for the next only when the active item
  // has no submenu; otherwise Qt gets the key and opens it. Returning true keeps a key that was
  // passed on from the QMenu.
  bool TopLevelKey(int key)
  {
    int32 direction = 0;
    if (key == Qt::Key_Left)
      direction = -1;
    else if (key == Qt::Key_Right &&
             (fRoot->activeAction() == nullptr || fRoot->activeAction()->menu() == nullptr))
      direction = 1;
    if (direction == 0)
      return false;
    // The queued call holds the session itself, since the filter may be gone by the time it runs.
    // It tests the client again then, because the popup may have closed in between.
    std::shared_ptr<Session> session = fSession;
    QMetaObject::invokeMethod(
        qApp,
        [session, direction]() {
          if (session->client != nullptr)
            session->client->PopupMoveRequested(direction);
        },
        Qt::QueuedConnection);
    return true;
  }

  bool OverAMenu(QPoint global) const
  {
    if (fRoot->isVisible() && fRoot->geometry().contains(global))
      return true;
    // Submenus made by addMenu are children of their menu, so this recursive search reaches every
    // level.
    for (QMenu* menu : fRoot->findChildren<QMenu*>()) {
      if (menu->isVisible() && menu->geometry().contains(global))
        return true;
    }
    return false;
  }

  QMenu* fRoot;
  std::shared_ptr<Session> fSession;
};

class QtPopupMenuHost : public PopupMenuHost {
public:
  // Returns as soon as the popup is shown; the outcome arrives later through the client. Null
  // arguments are refused before the popup already open is touched.
  status_t Open(BMenu* menu, BPoint screenWhere, BWindow*, PopupMenuClient* client) override
  {
    if (menu == nullptr || client == nullptr)
      return B_BAD_VALUE;
    // A client that opens its next menu is not told that the last one closed.
    CloseCurrent(fSession == nullptr || fSession->client != client);
    auto session = std::make_shared<Session>();
    session->client = client;
    auto* popup = new QMenu();
    // The queued close handler below deletes the menu, so Qt must not do it on closing.
    popup->setAttribute(Qt::WA_DeleteOnClose, false);
    Fill(popup, menu);
    session->menu = popup;
    fSession = session;
    auto* input = new PopupInput(popup, session);
    popup->installEventFilter(input);
    for (QMenu* submenu : popup->findChildren<QMenu*>())
      submenu->installEventFilter(input);

    // The top menu's signal also reports choices made in its submenus, so one connection is
    // enough.
    QObject::connect(popup, &QMenu::triggered, popup, [session](QAction* action) {
      auto* item = reinterpret_cast<BMenuItem*>(action->data().value<quintptr>());
      if (session->client != nullptr && item != nullptr)
        session->client->PopupItemChosen(item);
    });
    // Qt hides the popup before it reports the choice: the close is told afterwards.
    QObject::connect(popup, &QMenu::aboutToHide, popup, [this, session]() {
      // Clearing the client directly here would lose the choice, because triggered comes after
      // aboutToHide. Queued, the order is PopupItemChosen, then PopupClosed.
      QMetaObject::invokeMethod(
          qApp,
          [this, session]() {
            PopupMenuClient* client = session->client;
            session->client = nullptr;
            if (session->menu != nullptr)
              session->menu->deleteLater();
            // Another Open may have put a newer session in place before this runs, and that one
            // must stay.
            if (fSession == session)
              fSession.reset();
            // Told last, when the host has already let go of this session, so the client can open
            // another menu from within the call.
            if (client != nullptr)
              client->PopupClosed();
          },
          Qt::QueuedConnection);
    });
    popup->popup(QPoint(static_cast<int>(screenWhere.x), static_cast<int>(screenWhere.y)));
    return B_OK;
  }

  void Close(PopupMenuClient* client) override
  {
    // A client can close only its own popup, and gets no PopupClosed for a close it asked for.
    if (fSession != nullptr && fSession->client == client)
      CloseCurrent(false);
  }

private:
  void CloseCurrent(bool tellClient)
  {
    if (fSession == nullptr)
      return;
    std::shared_ptr<Session> session = fSession;
    // The host forgets the session before hiding the menu, and the local copy keeps it alive
    // meanwhile. With `tellClient` the client stays set, and the queued handler that hide() sets
    // off calls PopupClosed.
    fSession.reset();
    if (!tellClient)
      session->client = nullptr;
    if (session->menu != nullptr)
      session->menu->hide();
  }

  std::shared_ptr<Session> fSession;
};

QtPopupMenuHost gHost;

QMenu* InnermostPopup()
{
  // Null when no popup is open, or when the active one is not a QMenu.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

PopupMenuHost* qt_popup_menu_host()
{
  return &gHost;
}

int32 open_popup_count()
{
  int32 count = 0;
  // Submenus are windows of their own and so are listed here too; the visibility test leaves out
  // those not open.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible())
      count++;
  }
  return count;
}

int32 open_popup_item_count()
{
  QMenu* menu = InnermostPopup();
  return menu != nullptr ? static_cast<int32>(menu->actions().size()) : 0;
}

std::string open_popup_item_label(int32 index)
{
  QMenu* menu = InnermostPopup();
  if (menu == nullptr || index < 0 || index >= menu->actions().size())
    return std::string();
  // Undoes ActionText. "Save && &Quit" first has its pair swapped for a placeholder, then loses
  // the single mark, and ends as "Save & Quit". Without the placeholder, removing the marks would
  // take the real ampersand too.
  QString text = menu->actions()[index]->text().section(QLatin1Char('\t'), 0, 0);
  // Drop the mnemonic marks, keeping an escaped ampersand as one.
  text.replace(QLatin1String("&&"), QString(QChar(0xfffc)));
  text.remove(QLatin1Char('&'));
  text.replace(QChar(0xfffc), QLatin1Char('&'));
  return text.toStdString();
}

bool open_popup_item_enabled(int32 index)
{
  QMenu* menu = InnermostPopup();
  return menu != nullptr && index >= 0 && index < menu->actions().size() &&
         menu->actions()[index]->isEnabled();
}

status_t click_open_popup_item(int32 index)
{
  QMenu* menu = InnermostPopup();
  if (menu == nullptr)
    return B_NO_INIT;
  const QList<QAction*> actions = menu->actions();
  if (index < 0 || index >= actions.size())
    return B_BAD_INDEX;
  // Posted like the window system's events: the menu handles them as a person's.
  const QPointF local = menu->actionGeometry(actions[index]).center();
  const QPointF global = menu->mapToGlobal(local);
  // The move comes first so that the menu has the item under the pointer when the press arrives.
  for (QEvent::Type type :
       {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt's held buttons describe the state after the event: Left is held at the press and no
    // longer at the release.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    // The event queue takes ownership of the event. B_OK therefore means posted, not yet handled.
    QCoreApplication::postEvent(
        menu, new QMouseEvent(type, local, local, global, button, held, Qt::NoModifier));
  }
  return B_OK;
}

status_t pointer_in_open_popup(BPoint screenWhere, bool press)
{
  QMenu* menu = InnermostPopup();
  if (menu == nullptr)
    return B_NO_INIT;
  // Half a pixel aims at the middle of the pixel rather than its corner.
  const QPointF global(screenWhere.x + 0.5, screenWhere.y + 0.5);
  // The point may lie outside the menu. PopupInput judges by the global position and then offers
  // the event to the client.
  const QPointF local = menu->mapFromGlobal(global);
  std::vector<QEvent::Type> types = {QEvent::MouseMove};
  if (press) {
    types.push_back(QEvent::MouseButtonPress);
    types.push_back(QEvent::MouseButtonRelease);
  }
  for (QEvent::Type type : types) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QCoreApplication::postEvent(
        menu, new QMouseEvent(type, local, local, global, button, held, Qt::NoModifier));
  }
  return B_OK;
}

status_t press_key_in_open_popup(uint32 key)
{
  QMenu* menu = InnermostPopup();
  if (menu == nullptr)
    return B_NO_INIT;
  int qtKey = 0;
  QString text;
  switch (key) {
  case B_DOWN_ARROW:
    qtKey = Qt::Key_Down;
    break;
  case B_UP_ARROW:
    qtKey = Qt::Key_Up;
    break;
  case B_LEFT_ARROW:
    qtKey = Qt::Key_Left;
    break;
  case B_RIGHT_ARROW:
    qtKey = Qt::Key_Right;
    break;
  case B_ENTER:
    qtKey = Qt::Key_Return;
    text = QStringLiteral("\r");
    break;
  case B_ESCAPE:
    qtKey = Qt::Key_Escape;
    break;
  default:
    if (key < 0x20 || key > 0x7e)
      return B_BAD_VALUE;
    text = QString(QChar(key));
    // Qt's codes for letter keys are the capitals, while the text keeps the case given: 'q' is
    // sent as Key_Q with the text "q".
    qtKey = QChar(key).toUpper().unicode();
    break;
  }
  QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier, text));
  QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyRelease, qtKey, Qt::NoModifier, text));
  return B_OK;
}

} // namespace pn_qt
