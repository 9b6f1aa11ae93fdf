/*
 * Turns kit-level input into Qt events for a window's host widget, and reads back what the window
 * shows. Calls on a window find the widget through host_of and, without one, do nothing or return
 * a fallback value. Key, mouse and tool tip events are posted, so they take effect when the event
 * loop next runs, for instance in ProcessEvents. Drops and input method events are sent, and have
 * been handled when the call returns.
 */
#include "QtEventInjector.h"

#include <QApplication>
#include <QDateTime>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <cstdlib>
#include <cstring>

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "QtDragData.h"
#include "QtHostWindow.h"
#include "Window.h"

namespace {

// How far the click clock runs ahead of the time now, in milliseconds.
qint64 sClickClockAhead = 0;

// Wall clock time plus a lead that LetClicksApart adds to, so a test can put two presses far apart
// in time without waiting.
ulong ClickClock()
{
  return static_cast<ulong>(QDateTime::currentMSecsSinceEpoch() + sClickClockAhead);
}

QtHostWindow* host_of(BWindow* window)
{
  return window != nullptr ? dynamic_cast<QtHostWindow*>(window->_Host()) : nullptr;
}

Qt::KeyboardModifiers qt_modifiers(uint32 modifiers)
{
  Qt::KeyboardModifiers result;
  if (modifiers & B_SHIFT_KEY)
    result |= Qt::ShiftModifier;
  // The names cross over here: the kit's command key is Qt's Control, and the kit's control key is
  // Qt's Meta.
  if (modifiers & B_COMMAND_KEY)
    result |= Qt::ControlModifier;
  if (modifiers & B_OPTION_KEY)
    result |= Qt::AltModifier;
  if (modifiers & B_CONTROL_KEY)
    result |= Qt::MetaModifier;
  return result;
}

Qt::MouseButtons qt_buttons(uint32 buttons)
{
  Qt::MouseButtons result;
  if (buttons & B_PRIMARY_MOUSE_BUTTON)
    result |= Qt::LeftButton;
  if (buttons & B_SECONDARY_MOUSE_BUTTON)
    result |= Qt::RightButton;
  if (buttons & B_TERTIARY_MOUSE_BUTTON)
    result |= Qt::MiddleButton;
  return result;
}

// Finds the Qt key for a character and the text that goes with it. A single byte is tried first as
// one of the kit's special keys, then as printable ASCII; whatever is left travels as text under
// an unknown key.
int qt_key(const std::string& character, QString* text)
{
  if (character.size() == 1) {
    unsigned char byte = static_cast<unsigned char>(character[0]);
    switch (byte) {
    case B_BACKSPACE:
      *text = QString(QChar(0x08));
      return Qt::Key_Backspace;
    case B_ENTER:
      *text = QStringLiteral("\r");
      return Qt::Key_Return;
    case B_TAB:
      *text = QStringLiteral("\t");
      return Qt::Key_Tab;
    case B_ESCAPE:
      *text = QString(QChar(0x1b));
      return Qt::Key_Escape;
    // From here on, keys that type nothing leave the text as the caller passed it, which is empty.
    case B_LEFT_ARROW:
      return Qt::Key_Left;
    case B_RIGHT_ARROW:
      return Qt::Key_Right;
    case B_UP_ARROW:
      return Qt::Key_Up;
    case B_DOWN_ARROW:
      return Qt::Key_Down;
    case B_HOME:
      return Qt::Key_Home;
    case B_END:
      return Qt::Key_End;
    case B_PAGE_UP:
      return Qt::Key_PageUp;
    case B_PAGE_DOWN:
      return Qt::Key_PageDown;
    case B_DELETE:
      *text = QString(QChar(0x7f));
      return Qt::Key_Delete;
    case B_INSERT:
      return Qt::Key_Insert;
    default:
      break;
    }
    if (byte >= 0x20 && byte < 0x7f) {
      *text = QString(QChar(byte));
      // Qt names letter keys by their capitals: 'a' (0x61) gives 0x41, which is Qt::Key_A, while
      // the text stays "a". Other printable ASCII has the same value in both.
      return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte;
    }
  }
  *text = QString::fromUtf8(character.data(), static_cast<qsizetype>(character.size()));
  // A character of several bytes, such as "é", ends here, so its text is the part that tells the
  // host what was typed.
  return Qt::Key_unknown;
}

// Queues the press, then the release. Qt owns posted events and deletes them after delivery, so
// nothing here frees them.
void post_key(QtHostWindow* host, int key, const QString& text, uint32 modifiers)
{
  Qt::KeyboardModifiers mods = qt_modifiers(modifiers);
  QCoreApplication::postEvent(host, new QKeyEvent(QEvent::KeyPress, key, mods, text));
  QCoreApplication::postEvent(host, new QKeyEvent(QEvent::KeyRelease, key, mods, text));
}

} // namespace

void QtEventInjector::PreferOffscreen()
{
  // Qt picks its platform when the application object is made, so this has to run before that.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

void QtEventInjector::Key(BWindow* window, const std::string& character, uint32 modifiers)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr || character.empty())
    return;
  QString text;
  int key = qt_key(character, &text);
  // A command chord carries no text: command with 'c' arrives as Key_C with Control, and there is
  // nothing to insert.
  if (modifiers & B_COMMAND_KEY)
    text = QString();
  post_key(host, key, text, modifiers);
}

void QtEventInjector::FunctionKey(BWindow* window, int32 key, uint32 modifiers)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr)
    return;
  // The distance from B_F1_KEY is carried over, so B_F1_KEY + 4 becomes Qt::Key_F5.
  const int qtKey = key == B_CONTEXT_MENU_KEY ? static_cast<int>(Qt::Key_Menu)
                                              : static_cast<int>(Qt::Key_F1) + (key - B_F1_KEY);
  post_key(host, qtKey, QString(), modifiers);
}

void QtEventInjector::Mouse(BWindow* window, uint32 what, BPoint where, uint32 button,
                            uint32 buttons, uint32 modifiers)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr)
    return;
  QEvent::Type type = what == B_MOUSE_DOWN ? QEvent::MouseButtonPress
                      : what == B_MOUSE_UP ? QEvent::MouseButtonRelease
                                           : QEvent::MouseMove;
  // The half aims at the middle of the pixel: (10, 20) becomes (10.5, 20.5).
  QPointF local(where.x + 0.5, where.y + 0.5);
  QPointF global = host->mapToGlobal(local);
  // The cast from a set of buttons to a single one holds just when `button` names one button; a
  // move changes none.
  Qt::MouseButton changed =
      what == B_MOUSE_MOVED ? Qt::NoButton
                            : static_cast<Qt::MouseButton>(static_cast<int>(qt_buttons(button)));
  auto* event = new QMouseEvent(type, local, local, global, changed, qt_buttons(buttons),
                                qt_modifiers(modifiers));
  event->setTimestamp(ClickClock());
  QCoreApplication::postEvent(host, event);
}

void QtEventInjector::LetClicksApart()
{
  // One millisecond past the limit: with an interval of 400, the next press is stamped at least
  // 401 after the last. The lead adds up over calls and is not taken back.
  sClickClockAhead += QApplication::doubleClickInterval() + 1;
}

void QtEventInjector::RestPointer(BWindow* window, BPoint where)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr)
    return;
  const QPoint local(static_cast<int>(where.x), static_cast<int>(where.y));
  // Posting the tool tip event itself skips the hover delay.
  QCoreApplication::postEvent(host,
                              new QHelpEvent(QEvent::ToolTip, local, host->mapToGlobal(local)));
}

std::string QtEventInjector::ShownToolTip()
{
  return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

void QtEventInjector::CloseBox(BWindow* window)
{
  // close() sends the widget a close event at once, so the window's own close handling runs before
  // this returns.
  if (QtHostWindow* host = host_of(window))
    host->close();
}

void QtEventInjector::Drop(BWindow* window, BPoint where, const std::vector<std::string>& paths,
                           const std::string* text)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr)
    return;
  // Can live on the stack because both events below are sent, not posted, and are done with it
  // before it goes.
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths)
    urls << QUrl::fromLocalFile(QString::fromStdString(path));
  if (!urls.isEmpty())
    data.setUrls(urls);
  if (text != nullptr)
    data.setText(QString::fromStdString(*text));
  QPointF local(where.x + 0.5, where.y + 0.5);
  QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(host, &enter);
  QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(host, &drop);
}

bool QtEventInjector::DropDragged(BWindow* window, BPoint where)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr || !QtDragData::HasCurrent())
    return false;
  // The MIME data belongs to this method, which deletes it once both events are handled.
  QMimeData* data = QtDragData::FromMessage(QtDragData::Current());
  QPointF local(where.x + 0.5, where.y + 0.5);
  QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(host, &enter);
  QDropEvent drop(local, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(host, &drop);
  delete data;
  // Comes after the drop because the current message lasts only as long as the drag, and the host
  // may ask for it while handling the drop.
  QtDragData::DragEnded();
  return true;
}

void QtEventInjector::InputMethod(BWindow* window, const std::string& preedit, int32 caret,
                                  const std::string& commit)
{
  QtHostWindow* host = host_of(window);
  if (host == nullptr)
    return;
  QString text = QString::fromStdString(preedit);
  QList<QInputMethodEvent::Attribute> attributes;
  // The caret counts UTF-8 bytes, but Qt wants UTF-16 units, so the text before the caret is
  // converted and measured. In "éa" a caret of 2 gives position 1. A negative caret means the end,
  // and one past the end is cut back to it.
  size_t bytes = caret < 0 ? preedit.size() : std::min(preedit.size(), static_cast<size_t>(caret));
  int position =
      static_cast<int>(QString::fromUtf8(preedit.data(), static_cast<qsizetype>(bytes)).size());
  // The length of 1 makes the cursor visible; Qt hides it at 0.
  attributes << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, position, 1);
  QInputMethodEvent event(text, attributes);
  // Qt puts in the commit string before it shows the new preedit, so one event can finish a word
  // and begin the next.
  if (!commit.empty())
    event.setCommitString(QString::fromStdString(commit));
  QCoreApplication::sendEvent(host, &event);
}

void QtEventInjector::Resize(BWindow* window, int32 width, int32 height)
{
  if (QtHostWindow* host = host_of(window))
    host->resize(width, height);
}

status_t QtEventInjector::SavePng(BWindow* window, const char* path)
{
  QtHostWindow* host = host_of(window);
  return host != nullptr ? host->SaveImage(path) : B_BAD_VALUE;
}

rgb_color QtEventInjector::Pixel(BWindow* window, int32 x, int32 y)
{
  QtHostWindow* host = host_of(window);
  return host != nullptr ? host->PixelAt(x, y) : rgb_color{};
}

status_t QtEventInjector::LoadPng(const char* path, int32* width, int32* height,
                                  std::vector<uint8>* rgba)
{
  QImage image;
  // Naming the format makes a file of another kind fail; the outputs are then left untouched.
  if (!image.load(QString::fromUtf8(path), "PNG"))
    return B_IO_ERROR;
  // Fixes the byte order as R, G, B, A, however the file stored its pixels.
  image = image.convertToFormat(QImage::Format_RGBA8888);
  *width = image.width();
  *height = image.height();
  rgba->resize(static_cast<size_t>(image.width()) * image.height() * 4);
  // Rows are copied one at a time, so the result is tightly packed whatever QImage's row stride.
  // At width 10, pixel (2, 3) starts at byte (3 * 10 + 2) * 4 = 128.
  for (int y = 0; y < image.height(); y++)
    std::memcpy(rgba->data() + static_cast<size_t>(y) * image.width() * 4, image.constScanLine(y),
                static_cast<size_t>(image.width()) * 4);
  return B_OK;
}

bool QtEventInjector::InputMethodEnabled(BWindow* window)
{
  QtHostWindow* host = host_of(window);
  // Both the widget's attribute and its answer to the query must agree. The call through QWidget
  // is still virtual, so an override in the host answers.
  return host != nullptr && host->testAttribute(Qt::WA_InputMethodEnabled) &&
         static_cast<QWidget*>(host)->inputMethodQuery(Qt::ImEnabled).toBool();
}

const void* QtEventInjector::Cursor(BWindow* window)
{
  QtHostWindow* host = host_of(window);
  return host != nullptr ? host->Cursor() : nullptr;
}

void QtEventInjector::ProcessEvents()
{
  // Handles what is pending and returns without waiting for more.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventInjector::After(int32 milliseconds, std::function<void()> action)
{
  // With the application as context the action runs on its thread, and is dropped if the
  // application goes first. It needs a running event loop to fire.
  QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(action));
}
