/*
 * Matches requests for a family, style or face against the lists of the font engine in use and
 * stores the outcome in the font. The family and style setters check everything before they write,
 * so a failed call leaves the font as it was. Names from the setters go through one shared, locked
 * set, and fonts hold bare pointers into it. Metrics are asked of the engine on each call and not
 * cached. The standard fonts at the end are the source for default-constructed ones.
 */
#include "Font.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "FontEngine.h"

namespace {

// Reads the face from the words in a style name, case-sensitively: "Bold Oblique" gives 0x20 |
// 0x01 = 0x21, while "Book" has neither word and gives B_REGULAR_FACE.
uint16 face_of_style(const std::string& style)
{
  uint16 face = 0;
  if (style.find("Bold") != std::string::npos)
    face |= B_BOLD_FACE;
  if (style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos)
    face |= B_ITALIC_FACE;
  return face == 0 ? uint16(B_REGULAR_FACE) : face;
}

// The limit leaves out the ending NUL, unlike the limit of kept_name: 63 here goes with 64 there.
bool fits(const char* name, int32 limit)
{
  return std::strlen(name) <= static_cast<size_t>(limit);
}

// The one lasting copy of a name, cut to the limit a name may have (limit bytes and the
// NUL that ends it).
const char* kept_name(const std::string& name, int32 limit)
{
  static std::mutex lock;
  // Never destroyed: fonts in static storage may outlive any order of destruction.
  static auto* names = new std::unordered_set<std::string>;
  const std::string cut = name.substr(0, static_cast<size_t>(limit) - 1);
  std::lock_guard<std::mutex> guard(lock);
  // The set never moves its strings when it grows and nothing is erased, so the pointer stays
  // good. A name already present returns its existing copy.
  return names->insert(cut).first->c_str();
}

// Stops at N - 1 bytes so that a NUL always fits, and zeroes the rest so no old bytes remain in
// the caller's array.
template <size_t N> void copy_out(char (&target)[N], const char* name)
{
  const size_t length = strnlen(name, N - 1);
  std::memcpy(target, name, length);
  std::memset(target + length, 0, N - length);
}

bool same_name(const char* a, const char* b)
{
  // Equal pointers settle most kept names quickly, but the text must still be compared: the
  // standard fonts point at literals outside the set.
  return a == b || std::strcmp(a, b) == 0;
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The style of a family that carries exactly the bold and italic bits of the face.
std::string style_for_face(const std::string& family, uint16 face)
{
  // Other bits are dropped because style names don't express them: bold with underscore, 0x22,
  // looks for 0x20 and finds "Bold". A regular face becomes 0 and matches "Book". An empty result
  // tells the caller that no style fits.
  uint16 wanted = face & (B_BOLD_FACE | B_ITALIC_FACE);
  std::vector<std::string> styles = font_engine()->Styles(family);
  for (const std::string& style : styles) {
    uint16 has = face_of_style(style) & (B_BOLD_FACE | B_ITALIC_FACE);
    if (has == wanted)
      return style;
  }
  return std::string();
}

} // namespace

// Copies the plain font as it is now, so changes made through pn_plain_font reach fonts
// constructed later.
BFont::BFont() : BFont(pn_plain_font()) {}

BFont::BFont(const BFont* font) : BFont(font != nullptr ? *font : pn_plain_font()) {}

status_t BFont::SetFamilyAndStyle(const char* family, const char* style)
{
  if ((family != nullptr && !fits(family, B_FONT_FAMILY_LENGTH)) ||
      (style != nullptr && !fits(style, B_FONT_STYLE_LENGTH)))
    return B_NAME_TOO_LONG;
  FontEngine* engine = font_engine();
  std::string newFamily = family != nullptr ? family : fFamily;
  if (!contains(engine->Families(), newFamily))
    return B_NAME_NOT_FOUND;
  std::vector<std::string> styles = engine->Styles(newFamily);
  std::string newStyle;
  if (style != nullptr) {
    newStyle = style;
    if (!contains(styles, newStyle))
      return B_NAME_NOT_FOUND;
  } else {
    // Keep the look (bold, italic) of the current style in the new family.
    newStyle = style_for_face(newFamily, face_of_style(fStyle));
    // With no style of the same look, the same style name is tried, then the family's first. Going
    // from "Bold" to a family with only "Regular" ends at "Regular".
    if (newStyle.empty() && !styles.empty())
      newStyle = contains(styles, fStyle) ? std::string(fStyle) : styles.front();
  }
  fFamily = kept_name(newFamily, B_FONT_FAMILY_LENGTH + 1);
  fStyle = kept_name(newStyle, B_FONT_STYLE_LENGTH + 1);
  // The face is derived anew from the style, so bits such as underscore are lost here.
  fFace = face_of_style(newStyle);
  return B_OK;
}

status_t BFont::SetFamilyAndFace(const char* family, uint16 face)
{
  if (family != nullptr && !fits(family, B_FONT_FAMILY_LENGTH))
    return B_NAME_TOO_LONG;
  std::string newFamily = family != nullptr ? family : fFamily;
  if (!contains(font_engine()->Families(), newFamily))
    return B_NAME_NOT_FOUND;
  std::string style = style_for_face(newFamily, face);
  fFamily = kept_name(newFamily, B_FONT_FAMILY_LENGTH + 1);
  if (!style.empty())
    fStyle = kept_name(style, B_FONT_STYLE_LENGTH + 1);
  // Stores the face as asked, including bits that no style name carries.
  fFace = face;
  return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
  if (family != nullptr)
    copy_out(*family, fFamily);
  if (style != nullptr)
    copy_out(*style, fStyle);
}

void BFont::SetSize(float size)
{
  // Sizes below one pixel draw nothing visible and sizes far above the screen only
  // cost memory in the font engine.
  fSize = std::clamp(size, 1.0f, 10000.0f);
}

void BFont::SetShear(float shear)
{
  fShear = std::clamp(shear, 45.0f, 135.0f);
}

void BFont::SetFace(uint16 face)
{
  // Without a matching style the style name stays and only the face changes.
  std::string style = style_for_face(fFamily, face);
  if (!style.empty())
    fStyle = kept_name(style, B_FONT_STYLE_LENGTH + 1);
  fFace = face;
}

float BFont::StringWidth(const char* text) const
{
  if (text == nullptr)
    return 0;
  return StringWidth(text, static_cast<int32>(std::strlen(text)));
}

float BFont::StringWidth(const char* text, int32 length) const
{
  if (text == nullptr || length <= 0)
    return 0;
  return font_engine()->StringWidth(*this, text, length);
}

void BFont::GetHeight(font_height* height) const
{
  if (height != nullptr)
    *height = font_engine()->Height(*this);
}

bool BFont::IsFixed() const
{
  return font_engine()->IsFixed(fFamily);
}

bool BFont::operator==(const BFont& other) const
{
  return same_name(fFamily, other.fFamily) && same_name(fStyle, other.fStyle) &&
         fSize == other.fSize && fShear == other.fShear && fRotation == other.fRotation &&
         fFace == other.fFace && fFlags == other.fFlags && fSpacing == other.fSpacing;
}

int32 count_font_families()
{
  return static_cast<int32>(font_engine()->Families().size());
}

status_t get_font_family(int32 index, font_family* name, uint32* flags)
{
  // The list is fetched anew on each call, so an index holds only as long as the engine's list
  // stays the same.
  std::vector<std::string> families = font_engine()->Families();
  if (name == nullptr)
    return B_BAD_VALUE;
  if (index < 0 || static_cast<size_t>(index) >= families.size())
    return B_BAD_INDEX;
  copy_out(*name, families[index].c_str());
  if (flags != nullptr)
    *flags = font_engine()->IsFixed(families[index]) ? uint32(B_IS_FIXED) : 0u;
  return B_OK;
}

int32 count_font_styles(const char* family)
{
  if (family == nullptr)
    return 0;
  return static_cast<int32>(font_engine()->Styles(family).size());
}

status_t get_font_style(const char* family, int32 index, font_style* name, uint32* flags)
{
  if (family == nullptr || name == nullptr)
    return B_BAD_VALUE;
  std::vector<std::string> styles = font_engine()->Styles(family);
  if (index < 0 || static_cast<size_t>(index) >= styles.size())
    return B_BAD_INDEX;
  copy_out(*name, styles[index].c_str());
  // The engine answers per family, so all styles of a family report the same flag.
  if (flags != nullptr)
    *flags = font_engine()->IsFixed(family) ? uint32(B_IS_FIXED) : 0u;
  return B_OK;
}

// Holds the standard fonts; a friend of BFont so that they are built at compile time.
struct StandardFonts {
  static BFont plain;
  static BFont bold;
  static BFont fixed;
};

// constinit makes the build fail unless these are constant-initialized, so static objects
// elsewhere can copy them whatever the order of initialization. That is why their names are
// literals and don't pass through kept_name.
constinit BFont StandardFonts::plain("DejaVu Sans", "Book", 12, B_REGULAR_FACE);
constinit BFont StandardFonts::bold("DejaVu Sans", "Bold", 12, B_BOLD_FACE);
constinit BFont StandardFonts::fixed("DejaVu Sans Mono", "Book", 12, B_REGULAR_FACE);

BFont& pn_plain_font()
{
  return StandardFonts::plain;
}

BFont& pn_bold_font()
{
  return StandardFonts::bold;
}

BFont& pn_fixed_font()
{
  return StandardFonts::fixed;
}

// These point at the same objects the pn_ functions return, so a change made there shows here too.
const BFont* be_plain_font = &StandardFonts::plain;
const BFont* be_bold_font = &StandardFonts::bold;
const BFont* be_fixed_font = &StandardFonts::fixed;
