#include "Translation.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Set once at the start, before any window or thread exists; read-only after.
std::string sDomain;

} // namespace

void StartTranslation(const char* domain, const char* folder)
{
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(domain, folder);
  // The catalogue's texts come out as UTF-8 whatever the character set of the locale.
  bind_textdomain_codeset(domain, "UTF-8");
  sDomain = domain;
}

const char* Translated(const char* english)
{
  if (sDomain.empty() || english[0] == '\0')
    return english;
  return dgettext(sDomain.c_str(), english);
}

const char* TranslatedIn(const char* context, const char* english)
{
  if (sDomain.empty() || english[0] == '\0')
    return english;
  // The catalogue keys a text with a context as the context, EOT, the text.
  std::string key = std::string(context) + '\004' + english;
  const char* found = dgettext(sDomain.c_str(), key.c_str());
  // dgettext answers with its argument when it has no translation: that is the key.
  return std::strcmp(found, key.c_str()) == 0 ? english : found;
}

std::string InterfaceLanguage()
{
  if (sDomain.empty())
    return std::string();
  // The empty key names the catalogue's header, whose "Language:" line says it.
  const char* header = dgettext(sDomain.c_str(), "");
  const char* line = std::strstr(header, "Language: ");
  if (line == nullptr)
    return std::string();
  line += std::strlen("Language: ");
  return std::string(line, std::strcspn(line, "\n_"));
}

std::string FormattedText(const char* format, ...)
{
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    text.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

void StopTranslation()
{
  sDomain.clear();
}
