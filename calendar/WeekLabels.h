// The texts of one week, from the Sunday that begins it to the Sunday that begins
// the next: day header lines in both languages and the short labels of the panes
// and the title bar. Entry 0 is that Sunday, entry 7 the next one.
#pragma once

// "**Jan  1 Sat**\n": always 15 bytes.
extern char DateLabel[8][16];
// "** 1月 1日(土)**\n": always 20 bytes of UTF-8.
extern char DateLabelJ[8][21];
extern char DayLabel[8][8];
extern char YearLabel[8][6];
extern char MonthLabel[8][6];

// Length of a header line without its line feed, as the week extraction searches it.
constexpr int kDateLabelKeyLength = 14;
constexpr int kDateLabelJKeyLength = 19;

// Fills the five tables for the week of the given valid date.
void getLabels(long year, long month, long day);
