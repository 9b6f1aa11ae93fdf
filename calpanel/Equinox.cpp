#include "calpanel/Equinox.h"

#include <cmath>

namespace {

// Each formula holds for a span of years: the constant moves when a century year
// skips its leap day (2100) and with the slow drift of the equinox before 1980.
// Years outside 1900 to 2150 take the nearest span's constant: an estimate.
struct EquinoxConstants {
  double vernal;
  double autumnal;
};

EquinoxConstants ConstantsFor(int year)
{
  if (year < 1980) {
    return {19.8357, 22.2588};
  }
  if (year < 2100) {
    return {19.8431, 22.2488};
  }
  return {20.8510, 23.2488};
}

int EquinoxDay(double constant, int year)
{
  double d = year - 1980;
  double leapDays = std::floor(d * 0.25);
  return static_cast<int>(std::floor(constant + 0.242194 * d - leapDays));
}

} // namespace

int getVernalEquinox(int year)
{
  return EquinoxDay(ConstantsFor(year).vernal, year);
}

int getAutumnalEquinox(int year)
{
  return EquinoxDay(ConstantsFor(year).autumnal, year);
}
