#include <Font.h>
#include <TestApp.h>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Families()
{
  std::vector<std::string> names;
  for (int32 i = 0; i < count_font_families(); i++) {
    font_family name;
    EXPECT_EQ(get_font_family(i, &name), B_OK);
    names.emplace_back(name);
  }
  return names;
}

TEST(QtFontTest, InstalledFamiliesComeInAStableOrderWithThePlainFontAmongThem)
{
  std::vector<std::string> first = Families();
  EXPECT_EQ(Families(), first);
  EXPECT_NE(std::find(first.begin(), first.end(), "DejaVu Sans"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "IPAGothic"), first.end());
  font_family family;
  font_style style;
  be_plain_font->GetFamilyAndStyle(&family, &style);
  EXPECT_STREQ(family, "DejaVu Sans");
  EXPECT_GT(count_font_styles("DejaVu Sans"), 1);
  // The standard fonts name styles that are installed (the settings' defaults).
  for (const BFont* font : {be_plain_font, be_bold_font, be_fixed_font}) {
    BFont copy(font);
    EXPECT_EQ(copy.SetFamilyAndStyle(font->FamilyName(), font->StyleName()), B_OK)
        << font->FamilyName() << "/" << font->StyleName();
  }
}

TEST(QtFontTest, EveryListedStyleCanBeSetAndAMissingFamilyCannot)
{
  BFont font;
  int32 styles = count_font_styles("DejaVu Sans");
  for (int32 i = 0; i < styles; i++) {
    font_style style;
    ASSERT_EQ(get_font_style("DejaVu Sans", i, &style), B_OK);
    EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", style), B_OK) << style;
  }
  BFont before = font;
  EXPECT_EQ(font.SetFamilyAndStyle("Surely Not Installed", nullptr), B_NAME_NOT_FOUND);
  EXPECT_EQ(font, before);
}

TEST(QtFontTest, MetricsFollowSizeAndCoverJapanese)
{
  BFont font(be_plain_font);
  font.SetSize(12);
  float small = font.StringWidth("Sunday");
  font.SetSize(24);
  EXPECT_NEAR(font.StringWidth("Sunday"), 2 * small, 1.0);
  font_height height;
  font.GetHeight(&height);
  EXPECT_GT(height.ascent, 15);
  EXPECT_GT(height.descent, 2);
  EXPECT_GT(font.StringWidth("月曜日"), 3 * 12);
  EXPECT_TRUE(be_fixed_font->IsFixed());
  EXPECT_FLOAT_EQ(be_fixed_font->StringWidth("iiii"), be_fixed_font->StringWidth("WWWW"));
}

TEST(QtFontTest, AStringMeasuredAgainInAnotherFontTakesThatFontsWidth)
{
  // Widths are remembered by font and string: each of these fonts differs from the
  // first in one property only, and measures the same string anew.
  BFont plain(be_plain_font);
  plain.SetSize(15);
  const char* text = "Wednesday 29";
  const float plainWidth = plain.StringWidth(text);
  BFont bigger(plain);
  bigger.SetSize(15.5f);
  BFont bold(plain);
  bold.SetFace(B_BOLD_FACE);
  BFont fixed(be_fixed_font);
  fixed.SetSize(15);
  BFont condensed(plain);
  ASSERT_EQ(condensed.SetFamilyAndStyle("DejaVu Sans", "Condensed"), B_OK);
  for (const BFont* other : {&bigger, &bold, &fixed, &condensed}) {
    const float width = other->StringWidth(text);
    EXPECT_NE(width, plainWidth) << other->FamilyName() << "/" << other->StyleName();
    EXPECT_EQ(other->StringWidth(text), width);
    EXPECT_EQ(plain.StringWidth(text), plainWidth);
  }
  // A longer string that begins with the same bytes is a string of its own.
  EXPECT_GT(plain.StringWidth("Wednesday 29th"), plainWidth);
  EXPECT_LT(plain.StringWidth(text, 9), plainWidth);
}

TEST(QtFontTest, AFamilyInstalledByTwoFoundriesIsListedOnceByItsOwnName)
{
  // The same face in two formats (OpenType and Type 1) comes from two foundries; a
  // person choosing a font sees its name once, without the foundry's tag.
  std::vector<std::string> names = Families();
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  for (const std::string& name : names) {
    EXPECT_EQ(name.find(" ["), std::string::npos) << name;
    EXPECT_GT(count_font_styles(name.c_str()), 0) << name;
    BFont font(be_plain_font);
    EXPECT_EQ(font.SetFamilyAndStyle(name.c_str(), nullptr), B_OK) << name;
  }
  // The plain name still reaches the face: a serif measures unlike the plain sans.
  if (std::find(names.begin(), names.end(), "C059") != names.end()) {
    BFont serif(be_plain_font);
    ASSERT_EQ(serif.SetFamilyAndStyle("C059", "Roman"), B_OK);
    serif.SetSize(20);
    BFont sans(be_plain_font);
    sans.SetSize(20);
    EXPECT_NE(serif.StringWidth("Wednesday illumination"),
              sans.StringWidth("Wednesday illumination"));
  }
}

} // namespace
