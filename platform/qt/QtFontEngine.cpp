#include "QtFontEngine.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "QtImage.h"

namespace {

// Metrics are taken on an image like the backing images, so that the resolution
// (and so the pixel size) is the same as when drawing.
QImage& measuring_image()
{
  static QImage image = QtImage::Make(1, 1, 1.0);
  return image;
}

} // namespace

QtFontEngine::QtFontEngine()
{
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family))
      continue;
    // A face installed by two foundries comes as "Name [foundry]" twice; the plain
    // name finds it, and the person sees it once.
    QString name = family;
    const qsizetype tag = name.indexOf(QLatin1String(" ["));
    if (tag > 0 && name.endsWith(QLatin1Char(']')))
      name.truncate(tag);
    std::string listed = name.toStdString();
    if (std::find(fFamilies.begin(), fFamilies.end(), listed) == fFamilies.end())
      fFamilies.push_back(listed);
  }
}

std::vector<std::string> QtFontEngine::Families()
{
  return fFamilies;
}

std::vector<std::string> QtFontEngine::Styles(const std::string& family)
{
  auto cached = fStyles.find(family);
  if (cached != fStyles.end())
    return cached->second;
  std::vector<std::string> styles;
  if (std::find(fFamilies.begin(), fFamilies.end(), family) != fFamilies.end()) {
    for (const QString& style : QFontDatabase::styles(QString::fromStdString(family)))
      styles.push_back(style.toStdString());
  }
  fStyles[family] = styles;
  return styles;
}

bool QtFontEngine::IsFixed(const std::string& family)
{
  return QFontDatabase::isFixedPitch(QString::fromStdString(family));
}

QPaintDevice* QtFontEngine::MeasuringDevice()
{
  return &measuring_image();
}

QFont QtFontEngine::ToQFont(const BFont& font)
{
  // Building a QFont looks the style up in the font database: keep the recent ones.
  static std::mutex cacheLock;
  // The key holds what MakeQFont reads, the size as it is (no number is written out).
  using Key = std::tuple<std::string, std::string, float, uint16, uint32>;
  static std::map<Key, QFont> cache;
  Key key{font.FamilyName(), font.StyleName(), font.Size(), font.Face(), font.Flags()};
  {
    std::lock_guard<std::mutex> guard(cacheLock);
    auto found = cache.find(key);
    if (found != cache.end())
      return found->second;
  }
  QFont qfont = MakeQFont(font);
  std::lock_guard<std::mutex> guard(cacheLock);
  if (cache.size() > 512)
    cache.clear();
  cache.emplace(key, qfont);
  return qfont;
}

QFont QtFontEngine::MakeQFont(const BFont& font)
{
  QFont qfont = QFontDatabase::font(QString::fromUtf8(font.FamilyName()),
                                    QString::fromUtf8(font.StyleName()), 12);
  // Japanese text the family lacks comes from IPAGothic.
  qfont.setFamilies({QString::fromUtf8(font.FamilyName()), QStringLiteral("IPAGothic")});
  float size = font.Size();
  if (size == std::floor(size))
    qfont.setPixelSize(static_cast<int>(size));
  else
    qfont.setPointSizeF(size * 72.0 / QtImage::kDpi);
  // Unhinted outlines keep the advance of a string the same whether it is measured or
  // drawn, at any position.
  qfont.setHintingPreference(QFont::PreferNoHinting);
  qfont.setKerning(false);
  uint16 face = font.Face();
  if ((face & B_BOLD_FACE) && qfont.weight() < QFont::DemiBold)
    qfont.setBold(true);
  if ((face & B_ITALIC_FACE) && qfont.style() == QFont::StyleNormal)
    qfont.setItalic(true);
  qfont.setUnderline(face & B_UNDERSCORE_FACE);
  qfont.setStrikeOut(face & B_STRIKEOUT_FACE);
  if (font.Flags() & B_DISABLE_ANTIALIASING)
    qfont.setStyleStrategy(QFont::NoAntialias);
  return qfont;
}

float QtFontEngine::StringWidth(const BFont& font, const char* text, int32 length)
{
  const std::string_view string(text, static_cast<size_t>(length));
  if (std::optional<float> known = fMeasures.FindWidth(font, string))
    return *known;
  QFontMetricsF metrics(ToQFont(font), &measuring_image());
  const auto width = static_cast<float>(metrics.horizontalAdvance(QString::fromUtf8(text, length)));
  fMeasures.KeepWidth(font, string, width);
  return width;
}

font_height QtFontEngine::Height(const BFont& font)
{
  if (std::optional<font_height> known = fMeasures.FindHeight(font))
    return *known;
  QFontMetricsF metrics(ToQFont(font), &measuring_image());
  const font_height height{static_cast<float>(metrics.ascent()),
                           static_cast<float>(metrics.descent()),
                           static_cast<float>(metrics.leading())};
  fMeasures.KeepHeight(font, height);
  return height;
}
