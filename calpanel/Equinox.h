// The equinox holidays. The law names the equinox days, and the observatory fixes
// each one a year ahead; these are the fitted formulas that give the same days.
#pragma once

// 0-based day of March (19 is 20 March) of the vernal equinox day of year.
int getVernalEquinox(int year);

// 0-based day of September (22 is 23 September) of the autumnal equinox day of year.
int getAutumnalEquinox(int year);
