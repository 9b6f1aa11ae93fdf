/*
 * Carries clipboard contents between a BMessage and Qt's QMimeData. Write turns fields into MIME
 * formats, and Read rebuilds a message from the text and the formats is_kit_format lets through,
 * so a field written under another name is offered to other programs but not read back. Both ask
 * qt_mode first and return false, with nothing changed, where the display lacks that clipboard.
 */
#include "QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "AppDefs.h"
#include <cstring>

namespace {

// Formats taken from the desktop besides text: the platform's own kinds of data.
bool is_kit_format(const QString& format)
{
  return format.startsWith(QLatin1String("application/x-vnd."));
}

// The Qt clipboard of one of ours; false where the display has none (a selection
// off X11).
bool qt_mode(ClipboardBackend::Which which, QClipboard::Mode* mode)
{
  if (which == ClipboardBackend::kSelection) {
    *mode = QClipboard::Selection;
    return QGuiApplication::clipboard()->supportsSelection();
  }
  *mode = QClipboard::Clipboard;
  return true;
}

} // namespace

bool QtClipboard::Write(Which which, const BMessage& data)
{
  QClipboard::Mode mode;
  if (!qt_mode(which, &mode))
    return false;
  // The clipboard takes ownership in setMimeData, so nothing here deletes it.
  auto* mime = new QMimeData;
  const char* name = nullptr;
  type_code type = 0;
  for (int32 i = 0; data.GetInfo(B_ANY_TYPE, i, &name, &type) == B_OK; i++) {
    const void* bytes = nullptr;
    ssize_t size = 0;
    // Text may come as a string field or as B_MIME_TYPE bytes; both end up as Qt text.
    if (type == B_STRING_TYPE && std::strcmp(name, "text/plain") == 0) {
      const char* text = nullptr;
      data.FindString(name, &text);
      mime->setText(QString::fromUtf8(text));
      continue;
    }
    if (type != B_MIME_TYPE || data.FindData(name, B_MIME_TYPE, &bytes, &size) != B_OK)
      continue;
    QByteArray value(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
    if (std::strcmp(name, "text/plain") == 0)
      mime->setText(QString::fromUtf8(value));
    else
      mime->setData(QString::fromUtf8(name), value);
  }
  QGuiApplication::clipboard()->setMimeData(mime, mode);
  return true;
}

bool QtClipboard::Read(Which which, BMessage* data)
{
  QClipboard::Mode mode;
  if (!qt_mode(which, &mode))
    return false;
  data->MakeEmpty();
  data->what = B_MIME_DATA;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData(mode);
  // An empty clipboard is no failure: the caller gets an empty B_MIME_DATA message.
  if (mime == nullptr)
    return true;
  if (mime->hasText()) {
    QByteArray text = mime->text().toUtf8();
    data->AddData("text/plain", B_MIME_TYPE, text.constData(), text.size());
  }
  // "text/plain" does not pass the prefix test, so text is not added twice.
  for (const QString& format : mime->formats()) {
    if (!is_kit_format(format))
      continue;
    QByteArray value = mime->data(format);
    data->AddData(format.toUtf8().constData(), B_MIME_TYPE, value.constData(), value.size());
  }
  return true;
}
