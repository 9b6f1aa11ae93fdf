/*
 * Translates drags in both directions. FromMessage keeps a copy of the message in sCurrent and
 * marks the MIME data with kOurType; ToMessage answers a marked drag with that copy, so fields
 * that have no MIME form survive inside the program. The copy lasts until DragEnded or the next
 * FromMessage.
 */
#include "QtDragData.h"

#include <QUrl>
#include <memory>

#include "AppDefs.h"

namespace {

const char* const kOurType = "application/x-vnd.pn-kit-drag";
// The message of the drag this program started, while it lasts.
std::unique_ptr<BMessage> sCurrent;

} // namespace

QMimeData* QtDragData::FromMessage(const BMessage& message)
{
  auto* data = new QMimeData;
  sCurrent = std::make_unique<BMessage>(message);
  // Only the presence of this format is tested, not its value.
  data->setData(kOurType, QByteArray("1"));
  const void* bytes = nullptr;
  ssize_t size = 0;
  if (message.FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK) {
    data->setText(QString::fromUtf8(static_cast<const char*>(bytes), size));
  } else {
    const char* text = nullptr;
    if (message.FindString("text/plain", &text) == B_OK)
      data->setText(QString::fromUtf8(text));
  }
  QList<QUrl> urls;
  entry_ref ref;
  for (int32 i = 0; message.FindRef("refs", i, &ref) == B_OK; i++)
    urls << QUrl::fromLocalFile(QString::fromStdString(ref.path));
  if (!urls.isEmpty())
    data->setUrls(urls);
  return data;
}

BMessage QtDragData::ToMessage(const QMimeData* data)
{
  // Marked data without a current message, as from another running program that uses the same
  // mark, is read like a foreign drag.
  if (IsOurs(data) && sCurrent)
    return *sCurrent;
  BMessage message(B_SIMPLE_DATA);
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile())
      continue;
    entry_ref ref(url.toLocalFile().toStdString());
    message.AddRef("refs", &ref);
  }
  // Text that accompanies URLs is left out; such a message stays B_SIMPLE_DATA.
  if (data->hasText() && !data->hasUrls()) {
    QByteArray text = data->text().toUtf8();
    message.what = B_MIME_DATA;
    message.AddData("text/plain", B_MIME_TYPE, text.constData(), text.size());
  }
  return message;
}

bool QtDragData::IsOurs(const QMimeData* data)
{
  return data != nullptr && data->hasFormat(kOurType);
}

void QtDragData::DragEnded()
{
  sCurrent.reset();
}

bool QtDragData::HasCurrent()
{
  return sCurrent != nullptr;
}

BMessage QtDragData::Current()
{
  return sCurrent ? *sCurrent : BMessage();
}
