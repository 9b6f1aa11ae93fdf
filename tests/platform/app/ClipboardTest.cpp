#include <AppDefs.h>
#include <Clipboard.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string text_of(BClipboard& clipboard)
{
  const void* data = nullptr;
  ssize_t size = 0;
  if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
    return "<none>";
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

void put_text(BClipboard& clipboard, const char* text)
{
  ASSERT_TRUE(clipboard.Lock());
  clipboard.Clear();
  clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text, std::strlen(text));
  EXPECT_EQ(clipboard.Commit(), B_OK);
  clipboard.Unlock();
}

TEST(ClipboardTest, ClipboardsOfOneNameShareCommittedData)
{
  BClipboard writer("pnclip-share");
  BClipboard reader("pnclip-share");
  BClipboard other("pnclip-other");
  put_text(writer, "Monday's text");

  ASSERT_TRUE(reader.Lock());
  EXPECT_EQ(text_of(reader), "Monday's text");
  reader.Unlock();
  ASSERT_TRUE(other.Lock());
  EXPECT_EQ(text_of(other), "<none>");
  other.Unlock();
  // A new clipboard object of the same name sees the data too.
  BClipboard later("pnclip-share");
  later.Lock();
  EXPECT_EQ(text_of(later), "Monday's text");
  later.Unlock();
}

TEST(ClipboardTest, ChangesCountOnlyOnceCommitted)
{
  BClipboard clipboard("pnclip-commit");
  put_text(clipboard, "first");
  uint32 count = clipboard.SystemCount();

  clipboard.Lock();
  clipboard.Clear();
  clipboard.Data()->AddData("text/plain", B_MIME_TYPE, "second", 6);
  EXPECT_EQ(clipboard.Revert(), B_OK);
  EXPECT_EQ(text_of(clipboard), "first");
  clipboard.Clear();
  clipboard.Unlock();

  BClipboard reader("pnclip-commit");
  reader.Lock();
  EXPECT_EQ(text_of(reader), "first") << "a cleared but uncommitted clipboard keeps its data";
  reader.Unlock();
  EXPECT_EQ(clipboard.SystemCount(), count);
}

TEST(ClipboardTest, DataNeedsTheLock)
{
  BClipboard clipboard("pnclip-lock");
  EXPECT_EQ(clipboard.Data(), nullptr);
  EXPECT_EQ(clipboard.Clear(), B_NOT_ALLOWED);
  EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
  clipboard.Lock();
  clipboard.Lock();
  EXPECT_NE(clipboard.Data(), nullptr);
  clipboard.Unlock();
  EXPECT_TRUE(clipboard.IsLocked());
  clipboard.Unlock();
  EXPECT_FALSE(clipboard.IsLocked());
}

} // namespace
