/*
 * Picks a condensed bold face when the font list has one, and searches for a size at which a text
 * fits. HasStyle looks a style up by its exact name, so SetFamilyAndStyle is asked only for faces
 * that are listed.
 */
#include "calpanel/CalendarFont.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr float kSmallestSize = 6;

bool HasStyle(const char* family, const char* style)
{
  const int32 count = count_font_styles(family);
  for (int32 i = 0; i < count; i++) {
    font_style name;
    if (get_font_style(family, i, &name) == B_OK && std::strcmp(name, style) == 0)
      return true;
  }
  return false;
}

} // namespace

BFont CalendarBoldFont()
{
  BFont font(be_bold_font);
  const std::string family = be_bold_font->FamilyName();
  // Font databases name the condensed faces either as styles of the family or as a
  // family of their own.
  const std::string condensedFamily = family + " Condensed";
  if (HasStyle(family.c_str(), "Condensed Bold"))
    font.SetFamilyAndStyle(family.c_str(), "Condensed Bold");
  else if (HasStyle(condensedFamily.c_str(), "Bold"))
    font.SetFamilyAndStyle(condensedFamily.c_str(), "Bold");
  return font;
}

float FittingSize(const BFont& font, const char* text, float size, float width, float height)
{
  BFont sized(font);
  for (float candidate = size; candidate > kSmallestSize; candidate -= 1) {
    sized.SetSize(candidate);
    font_height line;
    sized.GetHeight(&line);
    if (sized.StringWidth(text) <= width && line.ascent + line.descent <= height)
      return candidate;
  }
  // Reached without measuring: either no candidate above 6 fitted, or the size given was already 6
  // or less and is returned as it came.
  return std::min(size, kSmallestSize);
}
