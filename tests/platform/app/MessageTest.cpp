/*
 * Exercises BMessage as a typed container of named fields, where several values can sit under one
 * name and are read back by name and index. The tests cover typed round trips, failing lookups,
 * raw bytes, listing by type, removal and replacement, copying, and the drop point. Find calls
 * return a status and write the value through an out parameter, so many checks come in pairs. Each
 * test builds its own messages, so no state passes between tests and their order does not matter.
 */
#include <AppDefs.h>
#include <Looper.h>
#include <Message.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MessageTest, ValuesRoundTripByTypeAndIndex)
{
  BMessage message('test');
  entry_ref first("/tmp/one.txt");
  entry_ref second("/tmp/two words.txt");
  // Lends only its address to the "source" field; its value is never read.
  int anchor = 0;
  BMessage inner('innr');
  inner.AddInt32("depth", 2);

  // The adds use ASSERT because the lookups below depend on these fields. Two adds under one name
  // form a list: 7 gets index 0 and -9 gets index 1.
  ASSERT_EQ(message.AddInt32("int", 7), B_OK);
  ASSERT_EQ(message.AddInt32("int", -9), B_OK);
  // This value needs more than 32 bits: cut down to an int32 it would come back as 0.
  ASSERT_EQ(message.AddInt64("big", int64(1) << 40), B_OK);
  ASSERT_EQ(message.AddFloat("float", 2.5f), B_OK);
  ASSERT_EQ(message.AddBool("flag", true), B_OK);
  ASSERT_EQ(message.AddString("text", "first"), B_OK);
  ASSERT_EQ(message.AddString("text", std::string("second")), B_OK);
  ASSERT_EQ(message.AddPoint("where", BPoint(3, 4)), B_OK);
  ASSERT_EQ(message.AddRect("frame", BRect(1, 2, 3, 4)), B_OK);
  ASSERT_EQ(message.AddPointer("source", &anchor), B_OK);
  ASSERT_EQ(message.AddRef("refs", &first), B_OK);
  ASSERT_EQ(message.AddRef("refs", &second), B_OK);
  ASSERT_EQ(message.AddMessage("inner", &inner), B_OK);
  // The looper is never run; the messenger just needs a target that is still alive when IsValid()
  // is checked at the end.
  BLooper looper("target");
  const BMessenger messenger(nullptr, &looper);
  ASSERT_EQ(message.AddMessenger("window", messenger), B_OK);

  int32 i32 = 0;
  EXPECT_EQ(message.FindInt32("int", &i32), B_OK);
  EXPECT_EQ(i32, 7);
  EXPECT_EQ(message.FindInt32("int", 1, &i32), B_OK);
  EXPECT_EQ(i32, -9);
  int64 i64 = 0;
  EXPECT_EQ(message.FindInt64("big", &i64), B_OK);
  EXPECT_EQ(i64, int64(1) << 40);
  float f = 0;
  EXPECT_EQ(message.FindFloat("float", &f), B_OK);
  EXPECT_EQ(f, 2.5f);
  bool flag = false;
  EXPECT_EQ(message.FindBool("flag", &flag), B_OK);
  EXPECT_TRUE(flag);
  const char* text = nullptr;
  // Index 1 picks the second string, while the form without an index, used for textCopy below,
  // must give index 0.
  EXPECT_EQ(message.FindString("text", 1, &text), B_OK);
  EXPECT_STREQ(text, "second");
  std::string textCopy;
  EXPECT_EQ(message.FindString("text", &textCopy), B_OK);
  EXPECT_EQ(textCopy, "first");
  BPoint point;
  EXPECT_EQ(message.FindPoint("where", &point), B_OK);
  EXPECT_EQ(point, BPoint(3, 4));
  BRect rect;
  EXPECT_EQ(message.FindRect("frame", &rect), B_OK);
  EXPECT_EQ(rect, BRect(1, 2, 3, 4));
  void* pointer = nullptr;
  EXPECT_EQ(message.FindPointer("source", &pointer), B_OK);
  EXPECT_EQ(pointer, &anchor);
  entry_ref ref;
  EXPECT_EQ(message.FindRef("refs", 1, &ref), B_OK);
  EXPECT_EQ(ref, second);
  // Reads into the same ref that already holds the second path, so the old contents must be
  // overwritten.
  EXPECT_EQ(message.FindRef("refs", &ref), B_OK);
  EXPECT_EQ(ref, first);
  BMessage found;
  EXPECT_EQ(message.FindMessage("inner", &found), B_OK);
  EXPECT_EQ(found.what, uint32('innr'));
  EXPECT_EQ(found.FindInt32("depth", &i32), B_OK);
  EXPECT_EQ(i32, 2);
  BMessenger foundMessenger;
  EXPECT_EQ(message.FindMessenger("window", &foundMessenger), B_OK);
  EXPECT_EQ(foundMessenger, messenger);
  EXPECT_TRUE(foundMessenger.IsValid());
}

TEST(MessageTest, FailedFindsNameTheFaultAndLeaveTheOutputAlone)
{
  BMessage message;
  message.AddInt32("count", 3);
  struct Case {
    const char* name;
    int32 index;
    status_t expected;
  };
  // "count" holds one value, so 0 is its only index: 1 lies just past the end and -1 before the
  // start. Both must be told apart from a name that does not exist.
  const Case cases[] = {
      {"missing", 0, B_NAME_NOT_FOUND},
      {"count", 1, B_BAD_INDEX},
      {"count", -1, B_BAD_INDEX},
  };
  for (const Case& c : cases) {
    // Set afresh for each case and different from the stored 3, so a failing find that wrote a
    // default or the stored value would show.
    int32 value = 42;
    EXPECT_EQ(message.FindInt32(c.name, c.index, &value), c.expected) << c.name << c.index;
    EXPECT_EQ(value, 42);
  }
  const char* text = "untouched";
  EXPECT_EQ(message.FindString("count", &text), B_BAD_TYPE);
  EXPECT_STREQ(text, "untouched");
  // A field keeps its type: adding another type under the same name fails.
  EXPECT_EQ(message.AddString("count", "three"), B_BAD_TYPE);
  // A null string or a null name is refused with a status instead of being stored as an empty one.
  EXPECT_EQ(message.AddString("empty", nullptr), B_BAD_VALUE);
  EXPECT_EQ(message.AddInt32(nullptr, 1), B_BAD_VALUE);
}

TEST(MessageTest, RawDataKeepsItsTypeCodeAndBytes)
{
  BMessage clip;
  // The zero in the middle would end a C string after 'a', so these four bytes survive only if the
  // given size decides how much is stored.
  const char bytes[] = {'a', '\0', 'b', '\xff'};
  ASSERT_EQ(clip.AddData("text/plain", B_MIME_TYPE, bytes, sizeof bytes), B_OK);
  // Null data is accepted together with size 0, but refused below when the size claims 5 bytes.
  ASSERT_EQ(clip.AddData("empty", B_RAW_TYPE, nullptr, 0), B_OK);
  EXPECT_EQ(clip.AddData("bad", B_RAW_TYPE, nullptr, 5), B_BAD_VALUE);

  const void* data = nullptr;
  ssize_t size = 0;
  ASSERT_EQ(clip.FindData("text/plain", B_MIME_TYPE, &data, &size), B_OK);
  ASSERT_EQ(size, ssize_t(sizeof bytes));
  EXPECT_EQ(std::memcmp(data, bytes, sizeof bytes), 0);
  // B_ANY_TYPE accepts whatever type is stored, whereas naming a wrong type below fails although
  // the field exists.
  EXPECT_EQ(clip.FindData("text/plain", B_ANY_TYPE, 0, &data, &size), B_OK);
  EXPECT_EQ(clip.FindData("text/plain", B_RAW_TYPE, &data, &size), B_BAD_TYPE);
  EXPECT_EQ(clip.FindData("empty", B_RAW_TYPE, &data, &size), B_OK);
  EXPECT_EQ(size, 0);
}

TEST(MessageTest, RawStringsAndRefsAreAlwaysTerminated)
{
  BMessage message;
  // Neither array nor size includes a closing zero, so FindString() can only yield "abc" if a
  // terminator is supplied on the way in or out. The path below likewise passes 6, which leaves
  // out the literal's own zero.
  const char unterminated[] = {'a', 'b', 'c'};
  ASSERT_EQ(message.AddData("text", B_STRING_TYPE, unterminated, 3), B_OK);
  ASSERT_EQ(message.AddData("refs", B_REF_TYPE, "/tmp/x", 6), B_OK);
  const char* text = nullptr;
  ASSERT_EQ(message.FindString("text", &text), B_OK);
  EXPECT_STREQ(text, "abc");
  entry_ref ref;
  ASSERT_EQ(message.FindRef("refs", &ref), B_OK);
  EXPECT_EQ(ref.path, "/tmp/x");
}

TEST(MessageTest, GetInfoWalksFieldsOfOneType)
{
  BMessage drop(B_SIMPLE_DATA);
  entry_ref a("/a"), b("/b");
  drop.AddInt32("buttons", 1);
  drop.AddRef("refs", &a);
  drop.AddRef("refs", &b);
  drop.AddString("name", "x");

  const char* name = nullptr;
  type_code type = 0;
  int32 count = 0;
  // The index counts fields of the asked type, not values: "refs" is the second field added but
  // index 0 among refs, and its two values show up in count. Index 1 is therefore out of range.
  ASSERT_EQ(drop.GetInfo(B_REF_TYPE, 0, &name, &type, &count), B_OK);
  EXPECT_STREQ(name, "refs");
  EXPECT_EQ(type, B_REF_TYPE);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(drop.GetInfo(B_REF_TYPE, 1, &name, &type, &count), B_BAD_INDEX);
  // No field of this type at all gives a different status from an index past the last match, and
  // count must read 0, not the 2 found before.
  EXPECT_EQ(drop.GetInfo(B_RECT_TYPE, 0, &name, &type, &count), B_BAD_TYPE);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(drop.GetInfo(B_REF_TYPE, 0, nullptr, &type, &count), B_OK);
  EXPECT_EQ(count, 2);
  // With B_ANY_TYPE the index runs over the fields in the order they were added: "buttons" 0,
  // "refs" 1, "name" 2.
  ASSERT_EQ(drop.GetInfo(B_ANY_TYPE, 2, &name, &type), B_OK);
  EXPECT_STREQ(name, "name");

  EXPECT_EQ(drop.GetInfo("refs", &type, &count), B_OK);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(drop.GetInfo("nothing", &type, &count), B_NAME_NOT_FOUND);
}

TEST(MessageTest, RemoveAndReplaceChangeOnlyTheirField)
{
  BMessage message;
  message.AddPoint("a", BPoint(1, 1));
  message.AddPoint("a", BPoint(2, 2));
  message.AddInt32("b", 7);

  EXPECT_EQ(message.ReplacePoint("a", 1, BPoint(20, 20)), B_OK);
  // Replacing needs an existing value of the same type: it neither appends at a free index, nor
  // changes a field's type, nor creates a missing name.
  EXPECT_EQ(message.ReplacePoint("a", 5, BPoint(20, 20)), B_BAD_INDEX);
  EXPECT_EQ(message.ReplacePoint("b", BPoint()), B_BAD_TYPE);
  EXPECT_EQ(message.ReplacePoint("none", BPoint()), B_NAME_NOT_FOUND);
  BPoint value;
  message.FindPoint("a", 1, &value);
  EXPECT_EQ(value, BPoint(20, 20));

  // Takes away both points under the name at once, so a second removal finds nothing, while "b"
  // stays.
  EXPECT_EQ(message.RemoveName("a"), B_OK);
  EXPECT_FALSE(message.HasPoint("a"));
  EXPECT_EQ(message.RemoveName("a"), B_NAME_NOT_FOUND);
  EXPECT_TRUE(message.HasInt32("b"));
  message.MakeEmpty();
  EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageTest, CopiesAreIndependent)
{
  BMessage inner('innr');
  inner.AddString("s", "inner");
  BMessage original('orig');
  original.AddString("s", "original");
  original.AddMessage("m", &inner);

  BMessage copy(original);
  // Changes a plain field and drops the nested message in the copy; if the two shared their
  // fields, the lookups in the original below would see it.
  copy.RemoveName("s");
  copy.AddString("s", "changed");
  copy.RemoveName("m");

  const char* text = nullptr;
  original.FindString("s", &text);
  EXPECT_STREQ(text, "original");
  BMessage found;
  original.FindMessage("m", &found);
  EXPECT_EQ(found.what, uint32('innr'));
  BMessage assigned;
  // Assignment must carry over the what code along with the fields, nested message included.
  assigned = original;
  EXPECT_EQ(assigned.what, uint32('orig'));
  EXPECT_EQ(assigned.FindMessage("m", &found), B_OK);
}

TEST(MessageTest, DroppedMessageCarriesItsScreenPoint)
{
  BMessage message(B_SIMPLE_DATA);
  EXPECT_FALSE(message.WasDropped());
  // An undropped message answers with the origin, which is also a possible drop point, so
  // WasDropped() is what tells the two apart.
  EXPECT_EQ(message.DropPoint(), BPoint(0, 0));
  message.SetDropped(BPoint(300, 200), BPoint(5, 6));
  EXPECT_TRUE(message.WasDropped());
  BPoint offset;
  EXPECT_EQ(message.DropPoint(&offset), BPoint(300, 200));
  EXPECT_EQ(offset, BPoint(5, 6));
  BPoint stored;
  // The drop point is also readable as an ordinary point field under this name.
  EXPECT_EQ(message.FindPoint("_drop_point_", &stored), B_OK);
  EXPECT_EQ(stored, BPoint(300, 200));
  BMessage copy(message);
  EXPECT_TRUE(copy.WasDropped());
}

} // namespace
