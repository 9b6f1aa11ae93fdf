#include "QtPrintedPages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "PrintPages.h"
#include "QtFontEngine.h"

namespace {

// The kit's pixels are those of a screen of 96 dots an inch.
constexpr qreal kKitDpi = 96;
// Between two blocks, and the lines of a long block that start on a page together.
constexpr qreal kBlockGapPoints = 8;
constexpr int32 kKeptLines = 2;
constexpr qreal kHeadPoints = 8;
const QColor kHeadColor(96, 96, 96);

std::unique_ptr<QTextDocument> BlockDocument(const print_block& block, const print_document& doc,
                                             QPrinter* printer, qreal width)
{
  auto text = std::make_unique<QTextDocument>();
  text->documentLayout()->setPaintDevice(printer);
  text->setDocumentMargin(0);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(doc.tabWidth * printer->resolution() / kKitDpi);
  text->setDefaultTextOption(option);
  text->setTextWidth(width);
  QTextCursor cursor(text.get());
  for (const print_span& span : block.spans) {
    QFont font = QtFontEngine::ToQFont(span.font);
    font.setPointSizeF(span.font.Size() > 0 ? span.font.Size() : 12);
    QTextCharFormat format;
    format.setFont(font);
    // The diary's colours carry no alpha: on paper every colour is opaque.
    format.setForeground(QColor(span.color.red, span.color.green, span.color.blue));
    cursor.insertText(QString::fromUtf8(span.text.data(), static_cast<qsizetype>(span.text.size())),
                      format);
  }
  return text;
}

// Where each line of a laid-out text ends, from its top.
std::vector<float> LineBottoms(QTextDocument* text)
{
  std::vector<float> bottoms;
  text->documentLayout()->documentSize();
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    if (layout == nullptr)
      continue;
    for (int i = 0; i < layout->lineCount(); i++) {
      const QTextLine line = layout->lineAt(i);
      bottoms.push_back(static_cast<float>(layout->position().y() + line.y() + line.height()));
    }
  }
  return bottoms;
}

} // namespace

status_t paint_print_document(const print_document& document, QPrinter* printer)
{
  QPainter painter;
  if (!painter.begin(printer))
    return B_ERROR;
  const qreal points = printer->resolution() / 72.0;
  const QRectF room(0, 0, printer->width(), printer->height());

  QFont headFont;
  headFont.setPointSizeF(kHeadPoints);
  const QFontMetricsF head(headFont, printer);
  const qreal headHeight = head.height() * 2.2;

  std::vector<std::unique_ptr<QTextDocument>> texts;
  std::vector<std::vector<float>> lines;
  for (const print_block& block : document.blocks) {
    texts.push_back(BlockDocument(block, document, printer, room.width()));
    lines.push_back(LineBottoms(texts.back().get()));
  }
  const std::vector<printed_stretch> stretches =
      lay_out_pages(lines, static_cast<float>(room.height() - headHeight),
                    static_cast<float>(kBlockGapPoints * points), kKeptLines);
  const int32 pages = stretches.empty() ? 1 : stretches.back().page + 1;

  size_t next = 0;
  for (int32 page = 0; page < pages; page++) {
    if (page > 0)
      printer->newPage();
    painter.setFont(headFont);
    painter.setPen(kHeadColor);
    const QRectF headLine(0, 0, room.width(), head.height());
    painter.drawText(headLine, Qt::AlignLeft | Qt::AlignTop,
                     QString::fromUtf8(document.title.c_str()));
    painter.drawText(headLine, Qt::AlignRight | Qt::AlignTop,
                     QString::number(page + 1) + " / " + QString::number(pages));
    const qreal rule = head.height() * 1.4;
    painter.drawLine(QPointF(0, rule), QPointF(room.width(), rule));
    for (; next < stretches.size() && stretches[next].page == page; next++) {
      const printed_stretch& stretch = stretches[next];
      painter.save();
      painter.translate(0, headHeight + stretch.pageTop - stretch.top);
      const QRectF shown(0, stretch.top, room.width(), stretch.bottom - stretch.top);
      painter.setClipRect(shown);
      // Only the lines inside the stretch are drawn: a line just beyond it would be cut
      // away on paper, but its text would still be in the file (found by a search, or
      // copied twice).
      QAbstractTextDocumentLayout::PaintContext context;
      context.clip = shown.adjusted(0, 1, 0, -1);
      texts[static_cast<size_t>(stretch.block)]->documentLayout()->draw(&painter, context);
      painter.restore();
    }
  }
  return painter.end() ? B_OK : B_ERROR;
}
