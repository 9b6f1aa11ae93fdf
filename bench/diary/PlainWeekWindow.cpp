// The peer of the week step and typing benchmark: a plain Qt program showing a week of a
// year text in seven QTextEdits where the week window has its day panes (the same
// frame, the same places on a 1024 x 768 screen), each holding its day's text as the
// diary's pane does (what follows the day's header line), scrolled to its end as the
// diary shows it. Control+Right and
// Control+Left show the next and the previous week, as in the diary.
//
//   plain_week_window YEAR-TEXT-FILE YEAR MONTH DAY
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Where the week window puts its panes' text: right of the calendars (a fifth of the
// screen's width), below the title bar, seven rows.
constexpr int kWidth = 873;
constexpr int kHeight = 728;
constexpr double kCalendarWidth = 1024 / 5.0;
constexpr int kTitleBottom = 50;

class PlainWeek : public QWidget {
public:
  PlainWeek(QByteArray text, QDate date) : fText(std::move(text)), fDate(date)
  {
    setWindowTitle("Plain Week");
    setGeometry(50, 20, kWidth, kHeight);
    const double paneHeight = (kHeight - 1 - kTitleBottom) / 7.0;
    for (int i = 0; i < 7; i++) {
      auto* pane = new QTextEdit(this);
      const int top = static_cast<int>(kTitleBottom + i * paneHeight);
      const int left = static_cast<int>(kCalendarWidth) + 62;
      pane->setGeometry(left, top + 4, kWidth - 1 - 16 - left, static_cast<int>(paneHeight) - 8);
      pane->installEventFilter(this);
      fPanes[static_cast<size_t>(i)] = pane;
    }
    ShowWeek();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() == Qt::ControlModifier &&
          (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
        fDate = fDate.addDays(key->key() == Qt::Key_Right ? 7 : -7);
        ShowWeek();
        return true;
      }
    }
    return QWidget::eventFilter(watched, event);
  }

private:
  // The day's text as the diary's pane holds it: from after its header line to the
  // next header; empty when the text has no such day.
  QString DayText(QDate date) const
  {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    char header[32];
    std::snprintf(header, sizeof header, "**%s %2d %s**\n", months[date.month() - 1], date.day(),
                  days[date.dayOfWeek() % 7]);
    const qsizetype at = fText.indexOf(header);
    if (at < 0)
      return {};
    const qsizetype from = at + static_cast<qsizetype>(std::strlen(header));
    qsizetype to = fText.indexOf("\n**", from);
    to = to < 0 ? fText.size() : to + 1;
    return QString::fromUtf8(fText.constData() + from, to - from);
  }

  void ShowWeek()
  {
    const QDate sunday = fDate.addDays(-(fDate.dayOfWeek() % 7));
    for (int i = 0; i < 7; i++) {
      QTextEdit* pane = fPanes[static_cast<size_t>(i)];
      pane->setPlainText(DayText(sunday.addDays(i)));
      // As the diary's panes show a day: its end.
      pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
    }
  }

  QByteArray fText;
  QDate fDate;
  std::array<QTextEdit*, 7> fPanes{};
};

} // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: plain_week_window YEAR-TEXT-FILE YEAR MONTH DAY\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly))
    return 1;
  PlainWeek window(file.readAll(),
                   QDate(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])));
  window.show();
  return app.exec();
}
