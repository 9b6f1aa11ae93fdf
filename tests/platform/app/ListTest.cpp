/*
 * Checks a list of bare pointers: order under inserts and removals, refusal of bad indexes, and
 * adding a list to itself. The items are addresses of local variables and are compared only as
 * addresses.
 */
#include <List.h>

#include <gtest/gtest.h>

namespace {

TEST(ListTest, KeepsOrderThroughInsertsAndRemovals)
{
  int a = 0, b = 0, c = 0, d = 0;
  BList list;
  EXPECT_TRUE(list.AddItem(&a));
  EXPECT_TRUE(list.AddItem(&c));
  // Index 1 puts b between a and c. Index 3 then equals the count and appends d, while 5 lies past
  // the count of 4 and is refused.
  EXPECT_TRUE(list.AddItem(&b, 1));
  EXPECT_TRUE(list.AddItem(&d, 3));
  EXPECT_FALSE(list.AddItem(&d, 5));
  ASSERT_EQ(list.CountItems(), 4);
  EXPECT_EQ(list.ItemAt(0), &a);
  EXPECT_EQ(list.ItemAt(1), &b);
  EXPECT_EQ(list.ItemAt(2), &c);
  EXPECT_EQ(list.LastItem(), &d);
  EXPECT_EQ(list.IndexOf(&c), 2);

  // Removing by index hands back the pointer; removing by pointer only tells whether it was found.
  EXPECT_EQ(list.RemoveItem(int32(1)), &b);
  EXPECT_TRUE(list.RemoveItem(&d));
  EXPECT_FALSE(list.RemoveItem(&d));
  EXPECT_EQ(list.CountItems(), 2);
  EXPECT_EQ(list.IndexOf(&d), -1);
}

TEST(ListTest, BadIndexesGiveNullAndChangeNothing)
{
  int a = 0;
  BList list;
  EXPECT_EQ(list.ItemAt(0), nullptr);
  EXPECT_EQ(list.FirstItem(), nullptr);
  EXPECT_EQ(list.RemoveItem(int32(0)), nullptr);
  list.AddItem(&a);
  EXPECT_EQ(list.ItemAt(-1), nullptr);
  EXPECT_EQ(list.ItemAt(1), nullptr);
  EXPECT_FALSE(list.ReplaceItem(1, &a));
  EXPECT_FALSE(list.SwapItems(0, 1));
  EXPECT_EQ(list.CountItems(), 1);
}

TEST(ListTest, AddListMayAddItself)
{
  int a = 0, b = 0;
  BList list;
  list.AddItem(&a);
  list.AddItem(&b);
  // The list grows while it is being read, so only its first two items may be copied: a, b becomes
  // a, b, a, b.
  EXPECT_TRUE(list.AddList(&list));
  ASSERT_EQ(list.CountItems(), 4);
  EXPECT_EQ(list.ItemAt(2), &a);
  EXPECT_EQ(list.ItemAt(3), &b);
}

} // namespace
