// A font as a value: family, style, size, shear, face and flags. Metrics and the list
// of installed families come from the font engine the application installs.
#pragma once

#include "SupportDefs.h"

inline constexpr int32 B_FONT_FAMILY_LENGTH = 63;
inline constexpr int32 B_FONT_STYLE_LENGTH = 63;
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// Which properties of a font a call applies (SetFont, SetFontAndColor).
enum : uint32 {
  B_FONT_FAMILY_AND_STYLE = 0x00000001,
  B_FONT_SIZE = 0x00000002,
  B_FONT_SHEAR = 0x00000004,
  B_FONT_ROTATION = 0x00000008,
  B_FONT_SPACING = 0x00000010,
  B_FONT_ENCODING = 0x00000020,
  B_FONT_FACE = 0x00000040,
  B_FONT_FLAGS = 0x00000080,
  B_FONT_FALSE_BOLD_WIDTH = 0x00000100,
  B_FONT_ALL = 0x000001ff,
};

enum : uint16 {
  B_ITALIC_FACE = 0x0001,
  B_UNDERSCORE_FACE = 0x0002,
  B_NEGATIVE_FACE = 0x0004,
  B_OUTLINED_FACE = 0x0008,
  B_STRIKEOUT_FACE = 0x0010,
  B_BOLD_FACE = 0x0020,
  B_REGULAR_FACE = 0x0040,
};

enum : uint8 {
  B_CHAR_SPACING = 0,
  B_STRING_SPACING = 1,
  B_BITMAP_SPACING = 2,
  B_FIXED_SPACING = 3,
};

enum : uint32 {
  B_DISABLE_ANTIALIASING = 0x00000001,
  B_FORCE_ANTIALIASING = 0x00000002,
};

// Flags get_font_family and get_font_style report.
enum : uint32 {
  B_IS_FIXED = 0x00000001,
  B_HAS_TUNED_FONT = 0x00010000,
};

// Extra space added after each character (nonspace) and each space character.
struct escapement_delta {
  float nonspace = 0;
  float space = 0;
};

struct font_height {
  float ascent = 0;
  float descent = 0;
  float leading = 0;
};

class BFont {
public:
  // A copy of the plain font.
  BFont();
  BFont(const BFont& font) = default;
  explicit BFont(const BFont* font);
  BFont& operator=(const BFont& font) = default;

  // Either name may be null to keep that part. Fails with B_NAME_NOT_FOUND (and
  // changes nothing) when the family or the style is not installed, and with
  // B_NAME_TOO_LONG for a name longer than the 63 bytes a family or style may have.
  status_t SetFamilyAndStyle(const char* family, const char* style);
  // Chooses the family's style that best matches the face.
  status_t SetFamilyAndFace(const char* family, uint16 face);
  void GetFamilyAndStyle(font_family* family, font_style* style) const;

  void SetSize(float size);
  float Size() const { return fSize; }
  // 90 degrees is upright; 45 to 135 is the range.
  void SetShear(float shear);
  float Shear() const { return fShear; }
  void SetRotation(float rotation) { fRotation = rotation; }
  float Rotation() const { return fRotation; }
  void SetFace(uint16 face);
  uint16 Face() const { return fFace; }
  void SetFlags(uint32 flags) { fFlags = flags; }
  uint32 Flags() const { return fFlags; }
  void SetSpacing(uint8 spacing) { fSpacing = spacing; }
  uint8 Spacing() const { return fSpacing; }

  // Width in pixels of the UTF-8 text as it is drawn at this size.
  float StringWidth(const char* text) const;
  float StringWidth(const char* text, int32 length) const;
  void GetHeight(font_height* height) const;
  bool IsFixed() const;

  bool operator==(const BFont& other) const;
  bool operator!=(const BFont& other) const { return !(*this == other); }

  // The family and style as stored (never longer than their limits).
  const char* FamilyName() const { return fFamily; }
  const char* StyleName() const { return fStyle; }

private:
  friend struct StandardFonts;
  // The standard fonts are built before anything else runs.
  constexpr BFont(const char* family, const char* style, float size, uint16 face)
      : fFamily(family), fStyle(style), fSize(size), fFace(face)
  {
  }

  // The names are kept once for the whole program (Font.cpp), never freed: a font is
  // small to copy and quick to compare, as a long text's thousands of runs need.
  const char* fFamily = "";
  const char* fStyle = "";
  float fSize = 12;
  float fShear = 90;
  float fRotation = 0;
  uint16 fFace = B_REGULAR_FACE;
  uint32 fFlags = 0;
  uint8 fSpacing = B_BITMAP_SPACING;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

// The installed families and their styles, in a stable order.
int32 count_font_families();
status_t get_font_family(int32 index, font_family* name, uint32* flags = nullptr);
int32 count_font_styles(const char* family);
status_t get_font_style(const char* family, int32 index, font_style* name, uint32* flags = nullptr);
