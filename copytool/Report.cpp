#include "Report.h"

#include <cstdarg>
#include <cstdio>

void Report::Say(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  if (!fSink && fText == nullptr) {
    vprintf(format, args);
    va_end(args);
    return;
  }
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string made;
  std::string& text = fText != nullptr ? *fText : made;
  size_t at = text.size();
  if (length > 0) {
    // vsnprintf ends with a NUL, which the string keeps room for beyond its size.
    text.resize(at + static_cast<size_t>(length));
    vsnprintf(text.data() + at, static_cast<size_t>(length) + 1, format, again);
  }
  va_end(again);
  if (fText == nullptr)
    fSink(std::move(made));
}
