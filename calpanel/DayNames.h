// The weekday names over the grid's columns, Sunday first, chosen by column width.
#pragma once

extern const char* const Singledaynames[7];
extern const char* const Shortdaynames[7];
extern const char* const Daynames[7];
extern const char* const ShortdaynamesJ[7];
extern const char* const DaynamesJ[7];

// Single letters below 20 pixels (in both languages), short names below 54, full
// names from 54.
const char* const* DayNamesFor(float cellWidth, bool japanese);
