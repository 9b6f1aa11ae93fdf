/*
 * Checks the clipboard's rules: data is reached under the lock, becomes visible to others of the
 * same name on Commit, and is left alone by changes that are not committed. The later tests put a
 * fake desktop behind the names "system" and "primary" to see which data goes out to it and which
 * stays in the program. Clipboards live on by name after their objects are gone, so the tests use
 * different names to keep out of each other's way.
 */
#include <AppDefs.h>
#include <Clipboard.h>
#include <ClipboardBackend.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

std::string TextOf(BClipboard& clipboard)
{
  const void* data = nullptr;
  ssize_t size = 0;
  if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) != B_OK)
    return "<none>";
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

// The full write cycle: lock, clear, add, commit, unlock. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void PutText(BClipboard& clipboard, const char* text)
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
  PutText(writer, "Monday's text");

  ASSERT_TRUE(reader.Lock());
  EXPECT_EQ(TextOf(reader), "Monday's text");
  reader.Unlock();
  ASSERT_TRUE(other.Lock());
  EXPECT_EQ(TextOf(other), "<none>");
  other.Unlock();
  // A new clipboard object of the same name sees the data too.
  BClipboard later("pnclip-share");
  later.Lock();
  EXPECT_EQ(TextOf(later), "Monday's text");
  later.Unlock();
}

TEST(ClipboardTest, ChangesCountOnlyOnceCommitted)
{
  BClipboard clipboard("pnclip-commit");
  PutText(clipboard, "first");
  // Taken after the first commit, so any later rise would come from the changes that are not
  // committed.
  uint32 count = clipboard.SystemCount();

  clipboard.Lock();
  clipboard.Clear();
  clipboard.Data()->AddData("text/plain", B_MIME_TYPE, "second", 6);
  // Puts the committed data back in place of "second", still under the same lock.
  EXPECT_EQ(clipboard.Revert(), B_OK);
  EXPECT_EQ(TextOf(clipboard), "first");
  // Cleared and then unlocked without a commit; the next reader must still find "first".
  clipboard.Clear();
  clipboard.Unlock();

  BClipboard reader("pnclip-commit");
  reader.Lock();
  EXPECT_EQ(TextOf(reader), "first") << "a cleared but uncommitted clipboard keeps its data";
  reader.Unlock();
  EXPECT_EQ(clipboard.SystemCount(), count);
}

TEST(ClipboardTest, DataNeedsTheLock)
{
  BClipboard clipboard("pnclip-lock");
  EXPECT_EQ(clipboard.Data(), nullptr);
  EXPECT_EQ(clipboard.Clear(), B_NOT_ALLOWED);
  EXPECT_EQ(clipboard.Commit(), B_NOT_ALLOWED);
  // The lock nests: after two calls of Lock the first Unlock leaves it held, and only the second
  // lets it go.
  clipboard.Lock();
  clipboard.Lock();
  EXPECT_NE(clipboard.Data(), nullptr);
  clipboard.Unlock();
  EXPECT_TRUE(clipboard.IsLocked());
  clipboard.Unlock();
  EXPECT_FALSE(clipboard.IsLocked());
}

// A desktop with a clipboard and, when it has one, a selection.
class FakeDesktop : public ClipboardBackend {
public:
  explicit FakeDesktop(bool hasSelection) : fHasSelection(hasSelection) {}
  bool Write(Which which, const BMessage& data) override
  {
    // False reports that there is no selection here; the program then has to keep such data
    // itself, as the last test shows.
    if (which == kSelection && !fHasSelection)
      return false;
    fData[which] = data;
    return true;
  }
  bool Read(Which which, BMessage* data) override
  {
    if (which == kSelection && !fHasSelection)
      return false;
    *data = fData[which];
    return true;
  }
  std::string TextOf(Which which)
  {
    const void* bytes = nullptr;
    ssize_t size = 0;
    if (fData[which].FindData("text/plain", B_MIME_TYPE, &bytes, &size) != B_OK)
      return "<none>";
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(size));
  }

  // Indexed by Which. It is open to the tests so that they can change the data as another program
  // would.
  BMessage fData[2];

private:
  bool fHasSelection;
};

TEST(ClipboardTest, SystemAndPrimaryAreTheDesktopsClipboardAndSelection)
{
  FakeDesktop desktop(true);
  // The fake lives on this test's stack, so each test that sets it must set the backend back to
  // null before it returns.
  set_clipboard_backend(&desktop);
  BClipboard system("system");
  BClipboard primary("primary");
  BClipboard own("pnclip-own");
  PutText(system, "copied");
  PutText(primary, "selected");
  // A name the desktop does not know must disturb neither of its two stores.
  PutText(own, "moved");
  EXPECT_EQ(desktop.TextOf(ClipboardBackend::kClipboard), "copied");
  EXPECT_EQ(desktop.TextOf(ClipboardBackend::kSelection), "selected");

  // What another program selects is what the selection holds.
  desktop.fData[ClipboardBackend::kSelection].MakeEmpty();
  desktop.fData[ClipboardBackend::kSelection].AddData("text/plain", B_MIME_TYPE, "theirs", 6);
  primary.Lock();
  // The data was changed behind the clipboard's back, so "theirs" can come only from asking the
  // backend again, not from a copy kept since "selected" was written.
  EXPECT_EQ(TextOf(primary), "theirs");
  primary.Unlock();
  set_clipboard_backend(nullptr);
}

TEST(ClipboardTest, WithoutTheDesktopsSelectionTheProgramKeepsItsOwn)
{
  FakeDesktop desktop(false);
  set_clipboard_backend(&desktop);
  BClipboard primary("primary");
  PutText(primary, "selected here");
  // A second object of the same name shows that the text is kept for the name and not just inside
  // the writer.
  BClipboard reader("primary");
  reader.Lock();
  EXPECT_EQ(TextOf(reader), "selected here");
  reader.Unlock();
  // The selection must not spill over into the desktop's ordinary clipboard.
  EXPECT_EQ(desktop.TextOf(ClipboardBackend::kClipboard), "<none>");
  set_clipboard_backend(nullptr);
}

} // namespace
