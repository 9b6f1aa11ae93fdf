#include "FontEngine.h"

#include <cstring>

namespace {

// Answers before a real engine is installed (and in tests that need no display):
// the default families with simple proportional metrics, so that layout code still
// sees widths that grow with the text and the size.
class BuiltInFontEngine : public FontEngine {
public:
  std::vector<std::string> Families() override
  {
    return {"DejaVu Sans", "DejaVu Sans Mono", "IPAGothic"};
  }

  std::vector<std::string> Styles(const std::string& family) override
  {
    if (family == "DejaVu Sans")
      return {"Book", "Bold", "Oblique", "Bold Oblique"};
    if (family == "DejaVu Sans Mono")
      return {"Book", "Bold", "Oblique", "Bold Oblique"};
    if (family == "IPAGothic")
      return {"Regular"};
    return {};
  }

  bool IsFixed(const std::string& family) override
  {
    return family == "DejaVu Sans Mono" || family == "IPAGothic";
  }

  float StringWidth(const BFont& font, const char* text, int32 length) override
  {
    // Half an em for a one-byte character, a full em for wider ones.
    float width = 0;
    for (int32 i = 0; i < length; i++) {
      auto byte = static_cast<unsigned char>(text[i]);
      if (byte < 0x80)
        width += 0.5f;
      else if (byte >= 0xc0)
        width += byte >= 0xe0 ? 1.0f : 0.5f;
    }
    return width * font.Size();
  }

  font_height Height(const BFont& font) override
  {
    return font_height{font.Size() * 0.93f, font.Size() * 0.24f, 0};
  }
};

BuiltInFontEngine sBuiltIn;
FontEngine* sEngine = nullptr;

} // namespace

FontEngine* font_engine()
{
  return sEngine != nullptr ? sEngine : &sBuiltIn;
}

void set_font_engine(FontEngine* engine)
{
  sEngine = engine;
}
