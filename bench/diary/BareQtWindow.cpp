// The peer of the start benchmark: the least a Qt program does to show a window of the
// week window's frame, filled with the calendar's green; built with the same flags and
// started the same way as the diary.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(128, 255, 128)); }
};

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowTitle("Bare Qt Window");
  window.setGeometry(50, 20, 872, 728);
  window.show();
  return app.exec();
}
