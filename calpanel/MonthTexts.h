// The texts of a panel's header strip: today's date in the panel of today's month,
// the month and year in the others.
#pragma once

#include <cstddef>

extern const char* const Shortmonthnames[13]; // index 1 January; index 0 ""
extern const char* const Monthnames[13];

// Today's date text from the clock reading of the start; buffer of at least 64 bytes.
void GetDateString(char* buffer);

// The month and year text of a header whose grid columns are cellWidth wide (full
// month names from 54). Never writes past size bytes.
void MonthHeaderText(char* buffer, size_t size, long month, long year, float cellWidth,
                     bool japanese);
