// The name of a year's file in the data folder: "%4d.pnj" with Japanese dates, the
// same without its final "j" with English dates. Any year the navigation can reach
// gets its own name, five digits and negative years included.
#pragma once

#include <string>

#include <SupportDefs.h>

std::string YearFileName(int32 year, bool japanese);
