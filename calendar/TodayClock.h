// Where getToday reads the time. The program reads the system clock; tests fix the
// moment so that the diary can be tried on chosen days.
#pragma once

#include <ctime>

// A fixed moment for getToday from now on.
void FixTodayClock(time_t moment);

// Noon of the given local date as the fixed moment.
void FixTodayClock(int year, int month, int day);

// Back to the system clock.
void ReleaseTodayClock();

// The moment getToday reads.
time_t ReadTodayClock();
