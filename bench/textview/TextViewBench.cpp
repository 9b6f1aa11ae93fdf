// The text view against Qt's QTextDocument and QTextCursor, doing the same work side by
// side in one run: load a 2 MB text with 20,000 style runs, type 2,000 characters one
// by one into its middle, take them back with Backspace, then select all and change
// the size. Prints each time and the ratio ours/Qt (target: at most 1.0), the slowest
// key, and the memory the loaded text takes. Then the same with the lines laid out
// (wrapping at 600 pixels): showing a line in the middle of a text laid out afresh
// (ours lays out what that needs; Qt's document the whole text), laying out the whole
// text once, typing while the layout is kept, and an input method composing a sentence
// there, a kana more at a time.
// Fonts are measured through Qt on both sides. Another size in megabytes may be given
// (the runs grow with it; one round above 2 MB), the output is the same:
//
//   build/bench/textview/textview_bench [MB]
#include <AppDefs.h>
#include <Application.h>
#include <Font.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <TextView.h>
#include <Utf8.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// 2 MB with 20,000 runs unless another size is asked for; the runs grow with the text.
constexpr size_t kTextBytes = 2 * 1024 * 1024;
constexpr size_t kBytesPerRun = kTextBytes / 20000;
constexpr int kTyped = 2000;
// Qt re-lays out far more per key once laid out; fewer keys keep the run short.
constexpr int kTypedLaidOut = 200;
constexpr int kComposed = 60;
constexpr int kRounds = 3;

struct Style {
  float size;
  rgb_color color;
};
const Style kStyles[] = {{12, {0, 0, 0, 0}}, {14, {255, 0, 0, 0}}, {10, {0, 0, 255, 0}}};

// A diary-like text: lines of words, now and then a Japanese phrase.
std::string MakeText(size_t bytes)
{
  const char* words[] = {"today", "we",  "walked", "to",    "the",
                         "river", "and", "back",   "again", "\xE6\x97\xA5\xE8\xA8\x98"};
  std::string text;
  text.reserve(bytes + 100);
  unsigned seed = 1;
  size_t lineStart = 0;
  while (text.size() < bytes) {
    seed = seed * 1103515245 + 12345;
    text += words[(seed >> 16) % 10];
    if (text.size() - lineStart > 70) {
      text += '\n';
      lineStart = text.size();
    } else {
      text += ' ';
    }
  }
  return text;
}

double Milliseconds(const std::function<void()>& work)
{
  auto start = std::chrono::steady_clock::now();
  work();
  std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

// Including the large blocks malloc maps on their own (a text of several megabytes).
size_t HeapInUse()
{
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct Figures {
  double load = 1e30, type = 1e30, slowestKey = 1e30, backspace = 1e30, resize = 1e30;
  // Typing into a text handed over whole, as a year read from its file is.
  double typeHandedOver = 1e30, slowestHandedOver = 1e30;
  double showLine = 1e30, layout = 1e30, typeLaidOut = 1e30, composeLaidOut = 1e30;
  size_t memory = 0, layoutMemory = 0;
  // The flat form of the loaded text's runs, and the time to make it and read it back.
  size_t flatBytes = 0, spelledBytes = 0;
  double flatten = 1e30, unflatten = 1e30;
  void Keep(const Figures& round)
  {
    load = std::min(load, round.load);
    type = std::min(type, round.type);
    slowestKey = std::min(slowestKey, round.slowestKey);
    typeHandedOver = std::min(typeHandedOver, round.typeHandedOver);
    slowestHandedOver = std::min(slowestHandedOver, round.slowestHandedOver);
    showLine = std::min(showLine, round.showLine);
    backspace = std::min(backspace, round.backspace);
    resize = std::min(resize, round.resize);
    layout = std::min(layout, round.layout);
    typeLaidOut = std::min(typeLaidOut, round.typeLaidOut);
    composeLaidOut = std::min(composeLaidOut, round.composeLaidOut);
    flatten = std::min(flatten, round.flatten);
    unflatten = std::min(unflatten, round.unflatten);
    flatBytes = round.flatBytes;
    spelledBytes = round.spelledBytes;
    memory = round.memory;
    layoutMemory = round.layoutMemory;
  }
};

constexpr float kWrapWidth = 600;

// Run starts at character boundaries, spread evenly.
std::vector<int32> RunStarts(const std::string& text, int runCount)
{
  std::vector<int32> starts;
  size_t step = text.size() / runCount;
  for (int i = 0; i < runCount; i++) {
    size_t at = i * step;
    while (at > 0 && utf8::IsContinuation(text[at]))
      at--;
    starts.push_back(static_cast<int32>(at));
  }
  return starts;
}

Figures RunOurs(const std::string& text, const std::vector<int32>& starts)
{
  Figures figures;
  const int runCount = static_cast<int>(starts.size());
  text_run_array runs(runCount);
  for (int i = 0; i < runCount; i++) {
    runs.runs[i].offset = starts[i];
    runs.runs[i].font.SetSize(kStyles[i % 3].size);
    runs.runs[i].color = kStyles[i % 3].color;
  }
  BRect frame(0, 0, 599, 399);
  size_t heapBefore = HeapInUse();
  auto view = std::make_unique<BTextView>(frame, "bench", frame.InsetByCopy(2, 2),
                                          B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  view->SetStylable(true);
  figures.load =
      Milliseconds([&] { view->SetText(text.data(), static_cast<int32>(text.size()), &runs); });
  figures.memory = HeapInUse() - heapBefore;

  void* flat = nullptr;
  int32 flatSize = 0;
  figures.flatten = Milliseconds([&] {
    std::unique_ptr<text_run_array> loaded(view->RunArray(0, view->TextLength()));
    flat = BTextView::FlattenRunArray(loaded.get(), &flatSize);
  });
  figures.flatBytes = static_cast<size_t>(flatSize);
  // The peer for the size: every run with its whole font and colour spelled out.
  for (const text_run& run : runs.runs)
    figures.spelledBytes += 4 + 4 + 4 + 4 + 2 + 4 + 1 + 4 + 2 + std::strlen(run.font.FamilyName()) +
                            std::strlen(run.font.StyleName());
  figures.unflatten =
      Milliseconds([&] { BTextView::FreeRunArray(BTextView::UnflattenRunArray(flat, flatSize)); });
  std::free(flat);

  int32 middle = starts[runCount / 2] + 3;
  view->Select(middle, middle);
  figures.slowestKey = 0;
  figures.type = Milliseconds([&] {
    for (int i = 0; i < kTyped; i++)
      figures.slowestKey =
          std::max(figures.slowestKey, Milliseconds([&] { view->KeyDown("x", 1); }));
  });
  const char backspace[] = {B_BACKSPACE};
  figures.backspace = Milliseconds([&] {
    for (int i = 0; i < kTyped; i++)
      view->KeyDown(backspace, 1);
  });
  if (view->TextLength() != static_cast<int32>(text.size()))
    std::printf("ours: the text changed length!\n");
  {
    // A year's text as its file is read: a string with a little room after it.
    std::string read;
    read.reserve(text.size() + 1024);
    read.assign(text);
    BRect frame(0, 0, 599, 399);
    BTextView handed(frame, "handed", frame.InsetByCopy(2, 2), B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    handed.SetStylable(true);
    handed.SetText(std::move(read), &runs);
    handed.Select(middle, middle);
    figures.slowestHandedOver = 0;
    figures.typeHandedOver = Milliseconds([&] {
      for (int i = 0; i < kTyped; i++)
        figures.slowestHandedOver =
            std::max(figures.slowestHandedOver, Milliseconds([&] { handed.KeyDown("x", 1); }));
    });
  }
  BFont bigger;
  bigger.SetSize(20);
  figures.resize = Milliseconds([&] {
    view->SelectAll();
    view->SetFontAndColor(&bigger, B_FONT_SIZE);
  });

  view->SetTextRect(BRect(0, 0, kWrapWidth, 399));
  // What showing one line needs of a text laid out afresh, there where it is.
  figures.showLine = Milliseconds([&] { view->PointAt(middle); });
  view->SetWordWrap(false);
  view->SetWordWrap(true);
  size_t beforeLayout = HeapInUse();
  figures.layout = Milliseconds([&] { view->CountLines(); });
  figures.layoutMemory = HeapInUse() - beforeLayout;
  view->Select(middle, middle);
  figures.typeLaidOut = Milliseconds([&] {
    for (int i = 0; i < kTypedLaidOut; i++) {
      view->KeyDown("x", 1);
      view->PointAt(middle + i); // what drawing the caret asks of the layout
    }
  });
  int32 caret = 0;
  view->GetSelection(&caret, nullptr);
  figures.composeLaidOut = Milliseconds([&] {
    std::string composed;
    for (int i = 0; i < kComposed; i++) {
      composed += "\xE3\x81\x82"; // a kana
      BMessage changed(B_INPUT_METHOD_EVENT);
      changed.AddInt32(B_INPUT_METHOD_OPCODE, B_INPUT_METHOD_CHANGED);
      changed.AddString(B_INPUT_METHOD_STRING, composed);
      changed.AddBool(B_INPUT_METHOD_CONFIRMED, false);
      view->MessageReceived(&changed);
      view->PointAt(caret); // where the composition is drawn
    }
  });
  return figures;
}

Figures RunQt(const std::string& text, const std::vector<int32>& starts)
{
  Figures figures;
  std::vector<QTextCharFormat> formats;
  for (const Style& style : kStyles) {
    QTextCharFormat format;
    format.setFontPointSize(style.size);
    format.setForeground(QColor(style.color.red, style.color.green, style.color.blue));
    formats.push_back(format);
  }
  // The pieces as Qt takes them, converted before the clock starts.
  std::vector<QString> pieces;
  const int runCount = static_cast<int>(starts.size());
  for (int i = 0; i < runCount; i++) {
    size_t end = i + 1 < runCount ? starts[i + 1] : text.size();
    pieces.push_back(QString::fromUtf8(text.data() + starts[i], end - starts[i]));
  }
  size_t heapBefore = HeapInUse();
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  QTextCursor cursor(document.get());
  figures.load = Milliseconds([&] {
    cursor.beginEditBlock();
    for (int i = 0; i < runCount; i++)
      cursor.insertText(pieces[i], formats[i % 3]);
    cursor.endEditBlock();
  });
  figures.memory = HeapInUse() - heapBefore;

  int middle = QString::fromUtf8(text.data(), starts[runCount / 2] + 3).size();
  cursor.setPosition(middle);
  const QString x = QStringLiteral("x");
  figures.slowestKey = 0;
  figures.type = Milliseconds([&] {
    for (int i = 0; i < kTyped; i++)
      figures.slowestKey =
          std::max(figures.slowestKey, Milliseconds([&] { cursor.insertText(x); }));
  });
  figures.backspace = Milliseconds([&] {
    for (int i = 0; i < kTyped; i++)
      cursor.deletePreviousChar();
  });
  QTextCharFormat bigger;
  bigger.setFontPointSize(20);
  figures.resize = Milliseconds([&] {
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(bigger);
  });

  size_t beforeLayout = HeapInUse();
  figures.layout = Milliseconds([&] {
    document->setTextWidth(kWrapWidth);
    document->size();
  });
  figures.layoutMemory = HeapInUse() - beforeLayout;
  cursor.setPosition(middle);
  figures.typeLaidOut = Milliseconds([&] {
    for (int i = 0; i < kTypedLaidOut; i++) {
      cursor.insertText(x);
      document->documentLayout()->blockBoundingRect(cursor.block());
    }
  });
  // As Qt's own editor shows a composition: in the layout of the block it is in.
  figures.composeLaidOut = Milliseconds([&] {
    QString composed;
    QTextBlock block = cursor.block();
    int at = cursor.position() - block.position();
    for (int i = 0; i < kComposed; i++) {
      composed += QChar(0x3042);
      block.layout()->setPreeditArea(at, composed);
      document->markContentsDirty(block.position(), block.length());
      document->documentLayout()->blockBoundingRect(block);
    }
  });
  return figures;
}

void Print(const char* what, double ours, double qt)
{
  std::printf("%-44s ours %9.2f ms   Qt %9.2f ms   ratio %.2f %s\n", what, ours, qt, ours / qt,
              ours / qt <= 1.0 ? "ok" : "OVER TARGET");
}

// A key that takes longer than a frame of a 60 Hz screen stalls what is shown.
void PrintSlowest(const char* what, double ours, double qt)
{
  std::printf("%-44s ours %9.2f ms   Qt %9.2f ms   ratio %.2f %s\n", what, ours, qt, ours / qt,
              ours <= 1000.0 / 60 ? "ok: within a frame" : "OVER: longer than a frame");
}

} // namespace

int main(int argc, char** argv)
{
  // The size in megabytes (textview_bench 8); the rounds: fewer for larger texts.
  const size_t bytes =
      argc > 1 ? static_cast<size_t>(std::max(1, std::atoi(argv[1]))) * 1024 * 1024 : kTextBytes;
  const int rounds = bytes <= kTextBytes ? kRounds : 1;
  const int runCount = static_cast<int>(bytes / kBytesPerRun);
  if (qgetenv("QT_QPA_PLATFORM").isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The kit's application brings up Qt and measures fonts through it.
  BApplication application("application/x-vnd.pn-textview-bench");
  const std::string text = MakeText(bytes);
  const std::vector<int32> starts = RunStarts(text, runCount);
  Figures ours, qt;
  for (int round = 0; round < rounds; round++) {
    ours.Keep(RunOurs(text, starts));
    qt.Keep(RunQt(text, starts));
  }
  std::printf("text: %zu bytes, %d style runs; best of %d rounds\n", text.size(), runCount, rounds);
  Print("load the text with its runs", ours.load, qt.load);
  Print("type 2,000 characters into the middle", ours.type, qt.type);
  PrintSlowest("  the slowest of those keys", ours.slowestKey, qt.slowestKey);
  Print("type them into a text handed over whole", ours.typeHandedOver, qt.type);
  PrintSlowest("  the slowest of those keys", ours.slowestHandedOver, qt.slowestKey);
  Print("take them back with 2,000 Backspaces", ours.backspace, qt.backspace);
  Print("select all and change the size", ours.resize, qt.resize);
  // Qt's document lays out the whole text to show any of it.
  Print("with layout: show a line amid a new layout", ours.showLine, qt.layout);
  Print("with layout: lay out the whole text", ours.layout, qt.layout);
  Print("with layout: type 200 characters", ours.typeLaidOut, qt.typeLaidOut);
  Print("with layout: compose 60 characters", ours.composeLaidOut, qt.composeLaidOut);
  std::printf("flattened runs: %zu bytes, %.2f bytes a run (spelled out in full %.2f, ratio "
              "%.3f); made in %.2f ms, read back in %.2f ms\n",
              ours.flatBytes, static_cast<double>(ours.flatBytes) / runCount,
              static_cast<double>(ours.spelledBytes) / runCount,
              static_cast<double>(ours.flatBytes) / ours.spelledBytes, ours.flatten,
              ours.unflatten);
  // The runs as given: an offset and a style reference each.
  size_t budget = 2 * text.size() + runCount * (sizeof(int32) * 2);
  std::printf("memory for the loaded text: ours %.2f MB, Qt %.2f MB, ratio %.2f; "
              "ours / (2 x text + runs) = %.2f %s\n",
              ours.memory / 1048576.0, qt.memory / 1048576.0,
              static_cast<double>(ours.memory) / qt.memory,
              static_cast<double>(ours.memory) / budget, ours.memory <= budget ? "ok" : "OVER");
  std::printf("memory the lines take once laid out: ours %.2f MB, Qt %.2f MB, ratio %.2f\n",
              ours.layoutMemory / 1048576.0, qt.layoutMemory / 1048576.0,
              static_cast<double>(ours.layoutMemory) / qt.layoutMemory);
  return 0;
}
