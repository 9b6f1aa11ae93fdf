// The second peer of the start benchmark: the bare window (BareQtWindow.cpp) that also
// draws a line of text, so that it loads a font and shapes glyphs as every window of
// the diary must before it shows. Built with the same flags and started the same way.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextLineWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 255, 128));
    painter.drawText(QPoint(100, 40), "Walked to the river; wrote letters; the plum tree is in "
                                      "bloom.");
  }
};

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  TextLineWindow window;
  window.setWindowTitle("Text Line Window");
  window.setGeometry(50, 20, 872, 728);
  window.show();
  return app.exec();
}
