// What BFont asks of the platform below it: installed families and styles, and
// metrics. The Qt layer installs its engine when the application starts; until then
// a built-in engine answers with fixed metrics and the default families only.
#pragma once

#include <string>
#include <vector>

#include "Font.h"

class FontEngine {
public:
  virtual ~FontEngine() = default;

  // Families in a stable order; each family's styles in a stable order.
  virtual std::vector<std::string> Families() = 0;
  virtual std::vector<std::string> Styles(const std::string& family) = 0;
  virtual bool IsFixed(const std::string& family) = 0;
  virtual float StringWidth(const BFont& font, const char* text, int32 length) = 0;
  virtual font_height Height(const BFont& font) = 0;
};

// The engine in use (never null). Installing null brings back the built-in one;
// the caller keeps ownership of what it installs.
FontEngine* font_engine();
void set_font_engine(FontEngine* engine);

// The kit's standard fonts, set when an engine is installed.
BFont& pn_plain_font();
BFont& pn_bold_font();
BFont& pn_fixed_font();
