// The interface's texts in the person's language. The English texts written in the
// code are the keys: the program's catalogue (po/, built into <lang>/LC_MESSAGES/
// <domain>.mo) gives each its translation in the language of the messages locale
// (LC_ALL, LC_MESSAGES, LANG); a text the catalogue lacks, and every text before the
// catalogue is opened, stays English. Texts are marked for the catalogue where they
// are written: Translated("Save"), TranslatedIn("menu", "File"), and in tables
// TranslatableText("Red"), translated where they are shown.
#pragma once

#include <string>

// Opens the domain's catalogues in the folder under the messages locale of the
// environment. Until it is called (tests that read the English labels never call it)
// every text answers in English, whatever the environment says.
void StartTranslation(const char* domain, const char* folder);

// The text in the interface's language.
const char* Translated(const char* english) __attribute__((format_arg(1)));

// The same for an English text that reads otherwise in another place: a menu's titles
// and items are "menu" texts, since Japanese menus show the letter that chooses them
// after the text ("ファイル(F)") and a button does not.
const char* TranslatedIn(const char* context, const char* english) __attribute__((format_arg(2)));

// Marks a text of a table for the catalogue; it is translated where it is shown.
constexpr const char* TranslatableText(const char* english)
{
  return english;
}
// The same for a text translated with a context (TranslatedIn) where it is shown.
constexpr const char* TranslatableTextIn(const char*, const char* english)
{
  return english;
}

// The language the interface speaks: the catalogue's own word for it ("ja"), or empty
// for English.
std::string InterfaceLanguage();

// A translated format filled as printf fills it ("%s", "%1$s", "%d").
std::string FormattedText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Every text answers in English again, as before StartTranslation (tests that look at
// the Japanese interface end with it).
void StopTranslation();
