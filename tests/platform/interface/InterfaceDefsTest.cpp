// Resizing modes, view flags and colour tints.
#include <InterfaceDefs.h>

#include <gtest/gtest.h>

namespace {

// Checks that the resizing modes combine as bit masks, that the view flags listed share no bit
// with them, so both kinds stay distinct when joined, and that tint_color keeps a grey unchanged
// at one setting and turns it white at another.
TEST(InterfaceDefsTest, ResizingModesComposeWithoutOverlap)
{
  EXPECT_EQ(B_FOLLOW_ALL_SIDES, B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM);
  EXPECT_EQ(B_FOLLOW_LEFT & B_FOLLOW_TOP, 0u);
  EXPECT_NE(B_FOLLOW_LEFT, B_FOLLOW_RIGHT);
  EXPECT_NE(B_FOLLOW_LEFT | B_FOLLOW_TOP, B_FOLLOW_NONE);
  const uint32 flags[] = {B_WILL_DRAW, B_FRAME_EVENTS,   B_FULL_UPDATE_ON_RESIZE,
                          B_NAVIGABLE, B_NAVIGABLE_JUMP, B_PULSE_NEEDED};
  for (uint32 flag : flags)
    EXPECT_EQ(flag & B_FOLLOW_ALL_SIDES, 0u);
  EXPECT_EQ(tint_color(make_color(100, 100, 100), B_NO_TINT), make_color(100, 100, 100));
  EXPECT_EQ(tint_color(make_color(100, 100, 100), B_LIGHTEN_MAX_TINT), make_color(255, 255, 255));
}

} // namespace
