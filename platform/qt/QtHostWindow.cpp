#include "QtHostWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDrag>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScreen>
#include <QTextCharFormat>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWindow>
#include <cmath>

#include "AppDefs.h"
#include "QtAccessibleEvents.h"
#include "QtAccessibleWindow.h"
#include "QtCursor.h"
#include "QtDragData.h"
#include "QtImage.h"
#include "QtInput.h"

QtHostWindow::QtHostWindow(HostWindowClient* client) : fClient(client)
{
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAcceptDrops(true);
  fImage = QtImage::Make(1, 1, devicePixelRatioF());
}

QtHostWindow::~QtHostWindow()
{
  if (fAccessible != nullptr)
    fAccessible->HostGone();
  EndPainting();
}

void QtHostWindow::AccessibleEvent(const BView* view, accessible_event event, int32 start,
                                   int32 end)
{
  // Typing costs nothing more while no assistive technology listens.
  if (fAccessible != nullptr && qt_accessible_events::Wanted())
    fAccessible->Announce(view, event, start, end);
}

void QtHostWindow::AccessibleViewRemoved(const BView* view)
{
  if (fAccessible != nullptr)
    fAccessible->ViewRemoved(view);
}

void QtHostWindow::SetAccessibleDescription(const char* description)
{
  // Qt tells a listening screen reader of the change itself.
  setAccessibleDescription(QString::fromUtf8(description));
}

void QtHostWindow::SetTitle(const char* title)
{
  setWindowTitle(QString::fromUtf8(title));
}

void QtHostWindow::SetFrame(BRect frame)
{
  // The host is a whole number of pixels; the kit keeps its own float frame.
  fRequestedPosition =
      QPoint(static_cast<int>(std::lround(frame.left)), static_cast<int>(std::lround(frame.top)));
  fRequestedSize = QSize(static_cast<int>(std::lround(frame.Width())) + 1,
                         static_cast<int>(std::lround(frame.Height())) + 1);
  if (!(fHostFlags & HOST_RESIZABLE))
    setFixedSize(fRequestedSize);
  setGeometry(QRect(fRequestedPosition, fRequestedSize));
}

void QtHostWindow::SetFlags(uint32 hostFlags)
{
  fHostFlags = hostFlags;
  // A modal window is a dialog to the window manager: it stays with its owner and is
  // never minimised on its own.
  const bool modal = hostFlags & HOST_MODAL;
  Qt::WindowFlags flags = modal ? Qt::Dialog : Qt::Window;
  if (hostFlags & HOST_NO_FRAME)
    flags |= Qt::FramelessWindowHint;
  else
    flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
  if (!modal && !(hostFlags & HOST_NO_FRAME))
    flags |= Qt::WindowMinimizeButtonHint;
  if (hostFlags & HOST_CLOSABLE)
    flags |= Qt::WindowCloseButtonHint;
  if (hostFlags & HOST_ZOOMABLE)
    flags |= Qt::WindowMaximizeButtonHint;
  bool visible = isVisible();
  // A window that avoids the focus is never given the keys: the window manager leaves
  // them where the user is typing.
  if (hostFlags & HOST_AVOID_FOCUS)
    flags |= Qt::WindowDoesNotAcceptFocus;
  setWindowFlags(flags);
  setAttribute(Qt::WA_ShowWithoutActivating, (hostFlags & HOST_AVOID_FOCUS) != 0);
  setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (!(hostFlags & HOST_RESIZABLE) && fRequestedSize.isValid())
    setFixedSize(fRequestedSize);
  else if (hostFlags & HOST_RESIZABLE)
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (visible)
    show();
}

void QtHostWindow::SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight)
{
  auto pixels = [](float value) {
    return static_cast<int>(std::min(std::lround(value) + 1, long(QWIDGETSIZE_MAX)));
  };
  setMinimumSize(pixels(minWidth), pixels(minHeight));
  setMaximumSize(pixels(maxWidth), pixels(maxHeight));
}

void QtHostWindow::Show()
{
  if (fHostFlags & HOST_MODAL) {
    // A modal window stays above the program's window that has the focus.
    winId();
    QWindow* active = QGuiApplication::focusWindow();
    if (active != nullptr && active != windowHandle())
      windowHandle()->setTransientParent(active);
  }
  if (!isVisible()) {
    fDrawn = false;
    winId();
    windowHandle()->installEventFilter(this);
  }
  show();
  KeepModalInFront();
  if (!(fHostFlags & HOST_RESIZABLE))
    setFixedSize(fRequestedSize);
}

bool QtHostWindow::eventFilter(QObject* watched, QEvent* event)
{
  // A window just shown is painted when the kit has drawn it, not blank before: the
  // display shows it once, and a window covered at once (the year file window under
  // the week window) costs nothing before the one in front is seen.
  if (event->type() == QEvent::Expose && watched == windowHandle() && !fDrawn &&
      windowHandle()->isExposed()) {
    // What the exposure would have told the widget; the paint comes with the drawing.
    setAttribute(Qt::WA_Mapped);
    WaitForFirstDrawing();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void QtHostWindow::WaitForFirstDrawing()
{
  // The wait never outlasts a moment: should the kit's drawing not come (its window
  // busy further up a nested loop), the window is painted with what it holds and the
  // kit is asked to draw it again, never left black.
  if (fDrawingAwaited)
    return;
  fDrawingAwaited = true;
  QTimer::singleShot(kFirstDrawingWait, this, [this] {
    fDrawingAwaited = false;
    if (fDrawn || !isVisible())
      return;
    fDrawn = true;
    fClient->HostNeedsRedraw();
    update();
  });
}

void QtHostWindow::Hide()
{
  hide();
}

void QtHostWindow::Activate()
{
  activateWindow();
  KeepModalInFront();
}

void QtHostWindow::KeepModalInFront()
{
  // The offscreen display has no stacking order (and says so on every raise).
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    return;
  // An open modal window stays in front of the windows shown or activated meanwhile.
  raise();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != this)
    modal->raise();
}

bool QtHostWindow::IsActive() const
{
  return isActiveWindow();
}

void QtHostWindow::Minimize(bool minimize)
{
  if (minimize)
    showMinimized();
  else
    showNormal();
}

bool QtHostWindow::EnsureImageSize()
{
  qreal ratio = devicePixelRatioF();
  QSize logical = fRequestedSize.isValid() ? fRequestedSize : size();
  if (fImage.devicePixelRatio() == ratio &&
      fImage.size() == QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                             static_cast<int>(std::ceil(logical.height() * ratio))))
    return false;
  EndPainting();
  QImage image = QtImage::Make(logical.width(), logical.height(), ratio);
  QPainter copy(&image);
  copy.drawImage(QPointF(0, 0), fImage);
  copy.end();
  fImage = image;
  return true;
}

Painter* QtHostWindow::BeginPainting()
{
  if (!fQPainter.isActive()) {
    EnsureImageSize();
    fQPainter.begin(&fImage);
    fPainter = std::make_unique<QtPainter>(&fQPainter);
  }
  return fPainter.get();
}

void QtHostWindow::EndPainting()
{
  if (fQPainter.isActive())
    fQPainter.end();
  fPainter.reset();
}

void QtHostWindow::Flush(BRect dirty)
{
  EndPainting();
  if (!fDrawn) {
    fDrawn = true;
    // The exposure waited for this: all of the window goes on the screen.
    repaint();
    return;
  }
  // On the screen now, before the next window is drawn: a window shown over another
  // is seen without waiting for the one it covers.
  repaint(QtPainter::ToPixels(dirty).adjusted(-1, -1, 1, 1));
}

const QImage& QtHostWindow::Image()
{
  EndPainting();
  EnsureImageSize();
  return fImage;
}

status_t QtHostWindow::SaveImage(const char* pngPath)
{
  EndPainting();
  EnsureImageSize();
  return fImage.save(QString::fromUtf8(pngPath), "PNG") ? B_OK : B_IO_ERROR;
}

rgb_color QtHostWindow::PixelAt(int32 x, int32 y)
{
  EndPainting();
  EnsureImageSize();
  qreal ratio = fImage.devicePixelRatio();
  QPoint point(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
  if (!fImage.rect().contains(point))
    return rgb_color{};
  QColor color = fImage.pixelColor(point);
  return make_color(static_cast<uint8>(color.red()), static_cast<uint8>(color.green()),
                    static_cast<uint8>(color.blue()), static_cast<uint8>(color.alpha()));
}

void QtHostWindow::SetCursor(const void* cursor)
{
  fCursor = cursor;
  setCursor(QtCursor::Shape(cursor));
}

void QtHostWindow::InputMethodStateChanged()
{
  bool accepts = fClient->HostAcceptsInputMethod();
  setAttribute(Qt::WA_InputMethodEnabled, accepts);
  if (QInputMethod* method = QGuiApplication::inputMethod()) {
    method->update(Qt::ImEnabled | Qt::ImCursorRectangle);
  }
}

bool QtHostWindow::BlockedByModal() const
{
  QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != this;
}

bool QtHostWindow::event(QEvent* event)
{
  // The display blocks what a person does in the other windows while an alert is
  // open; input that reaches the widget by other ways (posted events) is held to the
  // same rule.
  switch (event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::InputMethod:
    if (BlockedByModal()) {
      event->accept();
      return true;
    }
    break;
  default:
    break;
  }
  if (event->type() == QEvent::ToolTip) {
    ShowToolTip(static_cast<QHelpEvent*>(event)->pos());
    return true;
  }
  const bool handled = QWidget::event(event);
  // Qt announces the window taking the focus; a screen reader then hears the view
  // inside it that has the kit's focus (after Qt's word, which would override it).
  if (event->type() == QEvent::FocusIn && fAccessible != nullptr) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (fAccessible != nullptr && qt_accessible_events::Wanted())
            fAccessible->AnnounceFocus();
        },
        Qt::QueuedConnection);
  }
  return handled;
}

void QtHostWindow::ResetInputMethod()
{
  // The view has committed the composition itself; the input method drops it, and
  // should it commit it on the reset, that commit is not taken a second time.
  fComposing = false;
  fCommittedOnReset = fPreedit;
  fResetTime = QDateTime::currentMSecsSinceEpoch();
  fPreedit.clear();
  if (QInputMethod* method = QGuiApplication::inputMethod())
    method->reset();
}

void QtHostWindow::paintEvent(QPaintEvent* event)
{
  EndPainting();
  EnsureImageSize();
  QPainter painter(this);
  painter.drawImage(event->rect(), fImage,
                    QRectF(QPointF(event->rect().topLeft()) * fImage.devicePixelRatio(),
                           QSizeF(event->rect().size()) * fImage.devicePixelRatio()));
}

void QtHostWindow::resizeEvent(QResizeEvent* event)
{
  QSize newSize = event->size();
  if (newSize != fRequestedSize) {
    fRequestedSize = newSize;
    fClient->HostResized(static_cast<float>(newSize.width() - 1),
                         static_cast<float>(newSize.height() - 1));
  }
}

void QtHostWindow::moveEvent(QMoveEvent* event)
{
  QPoint position = geometry().topLeft();
  (void)event;
  if (position != fRequestedPosition && isVisible()) {
    fRequestedPosition = position;
    fClient->HostMoved(BPoint(static_cast<float>(position.x()), static_cast<float>(position.y())));
  }
}

void QtHostWindow::closeEvent(QCloseEvent* event)
{
  // The window decides (QuitRequested); Qt never closes it by itself.
  event->ignore();
  fClient->HostCloseRequested();
}

void QtHostWindow::changeEvent(QEvent* event)
{
  if (event->type() == QEvent::ActivationChange)
    fClient->HostActivated(isActiveWindow());
  if (event->type() == QEvent::ScreenChangeInternal && EnsureImageSize())
    fClient->HostNeedsRedraw();
  QWidget::changeEvent(event);
}

void QtHostWindow::ShowToolTip(QPoint where)
{
  fPointer = where;
  const std::string tip = fClient->HostToolTipAt(ToKit(where));
  if (tip.empty()) {
    if (fShowsToolTip)
      QToolTip::hideText();
    fShowsToolTip = false;
    return;
  }
  QToolTip::showText(mapToGlobal(where), QString::fromStdString(tip), this);
  fShowsToolTip = true;
}

void QtHostWindow::ToolTipChanged()
{
  // A tip on the screen follows the view under the pointer (a calendar names the day
  // the pointer moved to); none is shown before the pointer has rested.
  if (fShowsToolTip && QToolTip::isVisible())
    ShowToolTip(fPointer);
}

BPoint QtHostWindow::ToKit(QPointF point) const
{
  return BPoint(static_cast<float>(std::floor(point.x())),
                static_cast<float>(std::floor(point.y())));
}

void QtHostWindow::Press(QMouseEvent* event)
{
  // The press's own time, as the display stamped it: presses count as one multiple
  // click by when they were made, not by when they are handled.
  const qint64 now = static_cast<qint64>(event->timestamp());
  QPointF where = event->position();
  bool near = std::abs(where.x() - fLastPressPoint.x()) <= 4 &&
              std::abs(where.y() - fLastPressPoint.y()) <= 4;
  if (event->button() == fLastPressButton && near &&
      now - fLastPressTime <= QApplication::doubleClickInterval())
    fClicks++;
  else
    fClicks = 1;
  fLastPressTime = now;
  fLastPressPoint = where;
  fLastPressButton = event->button();
  fClient->HostMouse(B_MOUSE_DOWN, ToKit(where), QtInput::Buttons(event->buttons()),
                     QtInput::Modifiers(event->modifiers()), fClicks);
}

void QtHostWindow::mousePressEvent(QMouseEvent* event)
{
  Press(event);
}

void QtHostWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
  Press(event);
}

void QtHostWindow::mouseReleaseEvent(QMouseEvent* event)
{
  fClient->HostMouse(B_MOUSE_UP, ToKit(event->position()), QtInput::Buttons(event->buttons()),
                     QtInput::Modifiers(event->modifiers()), 0);
}

void QtHostWindow::mouseMoveEvent(QMouseEvent* event)
{
  fPointer = event->position().toPoint();
  fClient->HostMouse(B_MOUSE_MOVED, ToKit(event->position()), QtInput::Buttons(event->buttons()),
                     QtInput::Modifiers(event->modifiers()), 0);
}

void QtHostWindow::leaveEvent(QEvent* event)
{
  // The pointer left the window: the view under it sees it go.
  fClient->HostMouse(B_MOUSE_MOVED, BPoint(-1, -1),
                     QtInput::Buttons(QGuiApplication::mouseButtons()),
                     QtInput::Modifiers(QGuiApplication::keyboardModifiers()), 0);
  QWidget::leaveEvent(event);
}

void QtHostWindow::wheelEvent(QWheelEvent* event)
{
  // The kit counts wheel steps, positive downwards.
  QPoint steps = event->angleDelta();
  fClient->HostWheel(-steps.x() / 120.0f, -steps.y() / 120.0f);
}

void QtHostWindow::Key(QKeyEvent* event, uint32 what)
{
  int32 key = 0;
  int32 rawChar = 0;
  std::string bytes = QtInput::KeyBytes(event, &key, &rawChar);
  if (bytes.empty())
    return;
  fClient->HostKey(what, bytes, key, rawChar, QtInput::Modifiers(event->modifiers()),
                   event->isAutoRepeat());
}

void QtHostWindow::keyPressEvent(QKeyEvent* event)
{
  Key(event, B_KEY_DOWN);
}

void QtHostWindow::keyReleaseEvent(QKeyEvent* event)
{
  Key(event, B_KEY_UP);
}

void QtHostWindow::inputMethodEvent(QInputMethodEvent* event)
{
  auto send = [this](int32 opcode, BMessage* message) {
    message->what = B_INPUT_METHOD_EVENT;
    message->AddInt32(B_INPUT_METHOD_OPCODE, opcode);
    fClient->HostInputMethod(*message);
  };
  if (!fClient->HostAcceptsInputMethod()) {
    event->ignore();
    return;
  }
  QString preedit = event->preeditString();
  QString commit = event->commitString();
  if (!fCommittedOnReset.isEmpty() && (!preedit.isEmpty() || !commit.isEmpty())) {
    // Only the input method's answer to the reset, which comes at once (perhaps after
    // an empty composition), is its echo.
    bool echo = preedit.isEmpty() && commit == fCommittedOnReset &&
                QDateTime::currentMSecsSinceEpoch() - fResetTime < 1000;
    fCommittedOnReset.clear();
    if (echo) {
      event->accept();
      return;
    }
  }
  fPreedit = preedit;
  if (!fComposing && (preedit.isEmpty() && commit.isEmpty()))
    return;
  if (!fComposing) {
    BMessage started;
    send(B_INPUT_METHOD_STARTED, &started);
    fComposing = true;
  }
  if (!commit.isEmpty()) {
    BMessage changed;
    changed.AddString(B_INPUT_METHOD_STRING, commit.toUtf8().toStdString());
    changed.AddBool(B_INPUT_METHOD_CONFIRMED, true);
    send(B_INPUT_METHOD_CHANGED, &changed);
  }
  if (!preedit.isEmpty()) {
    BMessage changed;
    std::string text = preedit.toUtf8().toStdString();
    changed.AddString(B_INPUT_METHOD_STRING, text);
    changed.AddBool(B_INPUT_METHOD_CONFIRMED, false);
    int caret = static_cast<int>(preedit.size());
    int selectionLength = 0;
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
      if (attribute.type == QInputMethodEvent::Cursor)
        caret = attribute.start;
      if (attribute.type == QInputMethodEvent::TextFormat && attribute.length > 0 &&
          attribute.value.value<QTextFormat>().toCharFormat().fontUnderline() == false) {
        selectionLength = attribute.length;
      }
    }
    int32 selectionStart = QtInput::Utf8Offset(preedit, caret);
    int32 selectionEnd = QtInput::Utf8Offset(preedit, caret + selectionLength);
    changed.AddInt32(B_INPUT_METHOD_SELECTION, selectionStart);
    changed.AddInt32(B_INPUT_METHOD_SELECTION, selectionEnd);
    changed.AddInt32(B_INPUT_METHOD_CLAUSE_START, 0);
    changed.AddInt32(B_INPUT_METHOD_CLAUSE_END, static_cast<int32>(text.size()));
    send(B_INPUT_METHOD_CHANGED, &changed);
  } else {
    BMessage stopped;
    send(B_INPUT_METHOD_STOPPED, &stopped);
    fComposing = false;
  }
  event->accept();
}

QVariant QtHostWindow::inputMethodQuery(Qt::InputMethodQuery query) const
{
  switch (query) {
  case Qt::ImEnabled:
    return fClient->HostAcceptsInputMethod();
  case Qt::ImCursorRectangle: {
    BRect caret = fClient->HostCaretRect();
    if (!caret.IsValid())
      return QRect();
    return QtPainter::ToPixels(caret);
  }
  default:
    return QWidget::inputMethodQuery(query);
  }
}

void QtHostWindow::dragEnterEvent(QDragEnterEvent* event)
{
  if (event->mimeData()->hasUrls() || event->mimeData()->hasText() ||
      QtDragData::IsOurs(event->mimeData()))
    event->acceptProposedAction();
}

void QtHostWindow::dragMoveEvent(QDragMoveEvent* event)
{
  event->acceptProposedAction();
  BMessage message = QtDragData::ToMessage(event->mimeData());
  fClient->HostDragMoved(&message, ToKit(event->position()), true);
}

void QtHostWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
  // Seen as the pointer leaving: the view under it gets its exit.
  fClient->HostDragMoved(nullptr, BPoint(-1, -1), false);
  event->accept();
}

void QtHostWindow::dropEvent(QDropEvent* event)
{
  BMessage message = QtDragData::ToMessage(event->mimeData());
  fClient->HostDrop(message, ToKit(event->position()));
  event->acceptProposedAction();
}

void QtHostWindow::StartDrag(const BMessage& message, BRect outline, BPoint grab)
{
  // The offscreen display has no pointer to follow, so a drag there would never end:
  // the message waits for a test to drop it (QtEventInjector::DropDragged).
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    delete QtDragData::FromMessage(message);
    return;
  }
  // Started once the view's handler has returned, as a drag is on this platform: the
  // windows (this one too) keep handling messages while it lasts.
  QMimeData* data = QtDragData::FromMessage(message);
  QRect pixels = QtPainter::ToPixels(outline);
  QImage image = Image().copy(QRect(pixels.topLeft() * fImage.devicePixelRatio(),
                                    pixels.size() * fImage.devicePixelRatio()));
  image.setDevicePixelRatio(fImage.devicePixelRatio());
  QPoint hotSpot(static_cast<int>(grab.x - outline.left), static_cast<int>(grab.y - outline.top));
  QMetaObject::invokeMethod(
      this,
      [this, data, image, hotSpot] {
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(QPixmap::fromImage(image));
        drag->setHotSpot(hotSpot);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        QtDragData::DragEnded();
      },
      Qt::QueuedConnection);
}
