#include "Report.h"

#include <cstdarg>
#include <cstdio>

void Report::Say(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  if (!fSink) {
    vprintf(format, args);
    va_end(args);
    return;
  }
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0)
    vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  fSink(std::move(text));
}
