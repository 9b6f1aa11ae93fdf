// The digest that tells whether a day's text is the same as in another version of the
// year: XXH64 with seed 0 over the day's bytes (docs/formats.md). 0 is never a digest:
// it stands for a day that a version does not hold.
#pragma once

#include <string>
#include <string_view>

#include <SupportDefs.h>

uint64 DayDigest(std::string_view bytes);

// 16 lower-case hex digits, and back; false for anything else.
std::string DigestText(uint64 digest);
bool ParseDigest(std::string_view text, uint64* digest);
