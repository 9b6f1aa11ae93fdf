// Fonts through Qt: the installed families and styles (fontconfig), and metrics that
// match what QtPainter draws, since both build their QFont with ToQFont.
#pragma once

#include <QFont>
#include <map>
#include <string>
#include <vector>

#include "FontEngine.h"
#include "QtMeasureCache.h"

class QtFontEngine : public FontEngine {
public:
  QtFontEngine();

  std::vector<std::string> Families() override;
  std::vector<std::string> Styles(const std::string& family) override;
  bool IsFixed(const std::string& family) override;
  float StringWidth(const BFont& font, const char* text, int32 length) override;
  font_height Height(const BFont& font) override;

  // The QFont for a kit font, at the kit's pixel size.
  static QFont ToQFont(const BFont& font);
  // What text is measured on: an image like the backing images, of their resolution.
  static QPaintDevice* MeasuringDevice();

private:
  static QFont MakeQFont(const BFont& font);

  std::vector<std::string> fFamilies;
  std::map<std::string, std::vector<std::string>> fStyles;
  QtMeasureCache fMeasures;
};
