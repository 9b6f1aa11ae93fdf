// A kit window on the display: a Qt widget that shows the backing image and hands
// its input to the BWindow (through HostWindowClient).
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "HostWindow.h"
#include "QtPainter.h"

class QtAccessibleWindow;

class QtHostWindow : public QWidget, public HostWindow {
public:
  explicit QtHostWindow(HostWindowClient* client);
  ~QtHostWindow() override;

  void SetTitle(const char* title) override;
  void SetFrame(BRect frame) override;
  void SetFlags(uint32 hostFlags) override;
  void SetSizeLimits(float minWidth, float maxWidth, float minHeight, float maxHeight) override;
  void Show() override;
  void Hide() override;
  void Activate() override;
  bool IsActive() const override;
  void Minimize(bool minimize) override;
  Painter* BeginPainting() override;
  void Flush(BRect dirty) override;
  status_t SaveImage(const char* pngPath) override;
  rgb_color PixelAt(int32 x, int32 y) override;
  void SetCursor(const void* cursor) override;
  void InputMethodStateChanged() override;
  void ResetInputMethod() override;
  void StartDrag(const BMessage& message, BRect outline, BPoint grab) override;
  void AccessibleEvent(const BView* view, accessible_event event, int32 start, int32 end) override;
  void AccessibleViewRemoved(const BView* view) override;
  void SetAccessibleDescription(const char* description) override;
  void ToolTipChanged() override;

  HostWindowClient* Client() const { return fClient; }
  // The window's accessibility object, once a screen reader asked for it.
  void SetAccessible(QtAccessibleWindow* accessible) { fAccessible = accessible; }

  // The kit cursor shown over the window (null: the default).
  const void* Cursor() const { return fCursor; }

  // The backing image as it stands (painting finished).
  const QImage& Image();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }

private:
  void EndPainting();
  void KeepModalInFront();
  // Another window of the program is modal (an alert is open): this one takes no input.
  bool BlockedByModal() const;
  // Makes the image fit the window's size and scale; true when it was made anew. It is
  // made when it is first drawn on or shown, not when the frame is set: a window built
  // and covered at once (the year file window) fills no image before the one in front.
  bool EnsureImageSize();
  void WaitForFirstDrawing();
  void Press(QMouseEvent* event);
  void Key(QKeyEvent* event, uint32 what);
  BPoint ToKit(QPointF point) const;
  // Shows the tip of the view at a point of the window, or hides the tip if it has none.
  void ShowToolTip(QPoint where);

  HostWindowClient* fClient;
  QImage fImage;
  // The kit has drawn the window since it was shown: until then the display's
  // exposure paints nothing (the kit's drawing is put on the screen as it ends).
  bool fDrawn = false;
  // How long an exposed window waits for the kit's first drawing, in milliseconds.
  static constexpr int kFirstDrawingWait = 200;
  bool fDrawingAwaited = false;
  QPainter fQPainter;
  std::unique_ptr<QtPainter> fPainter;
  QSize fRequestedSize;
  QPoint fRequestedPosition;
  uint32 fHostFlags = 0;
  // Multiple clicks: the kit counts them itself (Qt stops at double clicks).
  qint64 fLastPressTime = 0;
  QPointF fLastPressPoint;
  Qt::MouseButton fLastPressButton = Qt::NoButton;
  // Where the pointer was last seen over the window, and whether the tip on the screen
  // is this window's.
  QPoint fPointer;
  bool fShowsToolTip = false;
  int32 fClicks = 0;
  bool fComposing = false;
  // The composition last shown; after a reset, the input method's commit of it (ibus
  // commits what it was composing when reset) is the one the view already made.
  QString fPreedit;
  QString fCommittedOnReset;
  qint64 fResetTime = 0;
  const void* fCursor = nullptr;
  QtAccessibleWindow* fAccessible = nullptr;
};
