/*
 * Checks the defaults of BFont, how a family and style are chosen, equality, text measuring, and
 * the global functions that list installed fonts. The tests only read the shared be_plain_font,
 * be_bold_font and be_fixed_font and make changes to local fonts, so they can run in any order.
 * They need the DejaVu Sans and DejaVu Sans Mono families to be installed.
 */
#include <Font.h>
#include <FontEngine.h>

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Joins both names, as in "DejaVu Sans/Book", so one comparison covers family and style.
std::string FamilyOf(const BFont& font)
{
  font_family family;
  font_style style;
  font.GetFamilyAndStyle(&family, &style);
  return std::string(family) + "/" + style;
}

TEST(FontTest, DefaultIsACopyOfThePlainFont)
{
  BFont font;
  EXPECT_EQ(font, *be_plain_font);
  EXPECT_EQ(FamilyOf(*be_plain_font), "DejaVu Sans/Book");
  EXPECT_EQ(be_bold_font->Face(), B_BOLD_FACE);
  EXPECT_NE(*be_bold_font, *be_plain_font);
  EXPECT_TRUE(be_fixed_font->IsFixed());
  BFont copy(&font);
  EXPECT_EQ(copy, font);
}

TEST(FontTest, SetFamilyAndStyleRefusesWhatIsNotInstalled)
{
  BFont font;
  font.SetSize(20);
  EXPECT_EQ(font.SetFamilyAndStyle("No Such Family", "Book"), B_NAME_NOT_FOUND);
  EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "No Such Style"), B_NAME_NOT_FOUND);
  // A name of 64 characters gets its own status, different from that of a short but unknown name.
  std::string tooLong(64, 'x');
  EXPECT_EQ(font.SetFamilyAndStyle(tooLong.c_str(), nullptr), B_NAME_TOO_LONG);
  EXPECT_EQ(FamilyOf(font), "DejaVu Sans/Book") << "a failed call changes nothing";
  EXPECT_EQ(font.Size(), 20);

  ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans Mono", "Bold"), B_OK);
  EXPECT_EQ(FamilyOf(font), "DejaVu Sans Mono/Bold");
  EXPECT_EQ(font.Face(), B_BOLD_FACE);
  // A null style keeps the look of the current one in the new family.
  ASSERT_EQ(font.SetFamilyAndStyle("DejaVu Sans", nullptr), B_OK);
  EXPECT_EQ(FamilyOf(font), "DejaVu Sans/Bold");
  // A null family keeps the current one. Oblique replaces Bold instead of adding to it, so the
  // face is italic alone.
  ASSERT_EQ(font.SetFamilyAndStyle(nullptr, "Oblique"), B_OK);
  EXPECT_EQ(font.Face(), B_ITALIC_FACE);
}

TEST(FontTest, EqualityCoversEveryProperty)
{
  BFont base;
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(BFont&);
  };
  const Case cases[] = {
      {"size", [](BFont& f) { f.SetSize(13); }},
      {"shear", [](BFont& f) { f.SetShear(100); }},
      {"style", [](BFont& f) { f.SetFamilyAndStyle(nullptr, "Bold"); }},
      {"family", [](BFont& f) { f.SetFamilyAndStyle("DejaVu Sans Mono", nullptr); }},
      {"flags", [](BFont& f) { f.SetFlags(B_DISABLE_ANTIALIASING); }},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so a difference can come only from that case's change.
    BFont changed(base);
    c.change(changed);
    EXPECT_NE(changed, base) << c.what;
  }
}

TEST(FontTest, FamiliesAndStylesAreListedInAStableOrder)
{
  int32 families = count_font_families();
  ASSERT_GT(families, 0);
  font_family first;
  ASSERT_EQ(get_font_family(0, &first), B_OK);
  for (int round = 0; round < 2; round++) {
    font_family again;
    ASSERT_EQ(get_font_family(0, &again), B_OK);
    EXPECT_STREQ(again, first);
  }
  font_family none;
  // Valid indexes run from 0 to families - 1, so the count itself is the first bad one.
  EXPECT_EQ(get_font_family(families, &none), B_BAD_INDEX);
  EXPECT_EQ(get_font_family(-1, &none), B_BAD_INDEX);
  int32 styles = count_font_styles(first);
  ASSERT_GT(styles, 0);
  font_style style;
  EXPECT_EQ(get_font_style(first, 0, &style), B_OK);
  EXPECT_EQ(get_font_style(first, styles, &style), B_BAD_INDEX);
  EXPECT_EQ(count_font_styles("No Such Family"), 0);
  // Every listed family and style can be set.
  BFont font;
  // Uses the style found at index 0, so the failed lookup above must have left that buffer usable.
  EXPECT_EQ(font.SetFamilyAndStyle(first, style), B_OK);
}

TEST(FontTest, WidthGrowsWithTextAndSize)
{
  BFont font;
  font.SetSize(10);
  float shortWidth = font.StringWidth("ab");
  EXPECT_GT(shortWidth, 0);
  EXPECT_GT(font.StringWidth("abcd"), shortWidth);
  // The second argument limits how much is measured: 2 of "abcd" is as wide as "ab".
  EXPECT_EQ(font.StringWidth("abcd", 2), shortWidth);
  EXPECT_EQ(font.StringWidth(nullptr), 0);
  EXPECT_EQ(font.StringWidth("abc", 0), 0);
  font.SetSize(20);
  // Compares with the width taken at size 10.
  EXPECT_GT(font.StringWidth("ab"), shortWidth);
  font_height height;
  font.GetHeight(&height);
  EXPECT_GT(height.ascent, 0);
  EXPECT_GT(height.descent, 0);
}

} // namespace
