/*
 * Checks the geometry of BRect and BPoint, in which the right and bottom edges belong to the
 * rectangle. Width is thus right minus left, one less than the pixel columns covered, and a
 * rectangle whose right lies left of its left edge is empty.
 */
#include <Rect.h>

#include <gtest/gtest.h>

namespace {

TEST(RectTest, EdgesBelongToTheRectangle)
{
  BRect rect(10, 20, 19, 29);
  // Columns 10 to 19 are ten pixels, yet the width is 19 - 10 = 9.
  EXPECT_EQ(rect.Width(), 9);
  EXPECT_EQ(rect.Height(), 9);
  EXPECT_EQ(rect.IntegerWidth(), 9);
  EXPECT_TRUE(rect.Contains(BPoint(10, 20)));
  EXPECT_TRUE(rect.Contains(BPoint(19, 29)));
  // Fractions are not rounded away: 19.5 is already past the edge at 19.
  EXPECT_FALSE(rect.Contains(BPoint(19.5f, 29)));
  EXPECT_FALSE(rect.Contains(BPoint(9.9f, 25)));
  EXPECT_TRUE(rect.Contains(BRect(10, 20, 19, 29)));
  EXPECT_FALSE(rect.Contains(BRect(10, 20, 20, 29)));
}

TEST(RectTest, DefaultIsTheEmptyRectangle)
{
  BRect empty;
  EXPECT_EQ(empty, BRect(0, 0, -1, -1));
  EXPECT_FALSE(empty.IsValid());
  // Equal edges still hold one pixel, so a width of 0 is valid.
  EXPECT_TRUE(BRect(5, 5, 5, 5).IsValid());
  EXPECT_FALSE(empty.Contains(BPoint(0, 0)));
}

TEST(RectTest, MovingAndInsetting)
{
  struct Case {
    const char* what;
    BRect result;
    BRect expected;
  };
  BRect base(0, 0, 99, 49);
  // The plain forms change the rectangle they are called on, so they get a temporary BRect(base);
  // the Copy forms run on base itself.
  const Case cases[] = {
      {"OffsetBy", BRect(base).OffsetBy(10, -5), BRect(10, -5, 109, 44)},
      {"OffsetBy point", BRect(base).OffsetBy(BPoint(1, 2)), BRect(1, 2, 100, 51)},
      {"OffsetTo", BRect(5, 5, 15, 25).OffsetTo(0, 0), BRect(0, 0, 10, 20)},
      {"InsetBy", BRect(base).InsetBy(10, 5), BRect(10, 5, 89, 44)},
      {"InsetBy negative", BRect(base).InsetBy(-1, -1), BRect(-1, -1, 100, 50)},
      {"OffsetByCopy", base.OffsetByCopy(1, 1), BRect(1, 1, 100, 50)},
      {"InsetByCopy", base.InsetByCopy(1, 1), BRect(1, 1, 98, 48)},
      {"intersection", base & BRect(50, 20, 200, 200), BRect(50, 20, 99, 49)},
      {"union", base | BRect(50, 20, 200, 200), BRect(0, 0, 200, 200)},
      {"union with empty", base | BRect(), base},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(base, BRect(0, 0, 99, 49)) << "the copy forms leave the rectangle";
}

TEST(RectTest, IntersectsNeedsSharedPixels)
{
  BRect rect(0, 0, 9, 9);
  // Pixel (9, 9) is shared, whereas a rectangle starting at column 10 shares none.
  EXPECT_TRUE(rect.Intersects(BRect(9, 9, 20, 20)));
  EXPECT_FALSE(rect.Intersects(BRect(10, 0, 20, 9)));
  EXPECT_FALSE(rect.Intersects(BRect()));
}

TEST(RectTest, PointArithmetic)
{
  BPoint point(3, 4);
  point += BPoint(1, 1);
  EXPECT_EQ(point, BPoint(4, 5));
  EXPECT_EQ(point - BPoint(4, 5), B_ORIGIN);
}

} // namespace
