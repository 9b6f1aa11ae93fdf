/*
 * Follows the running executable's link and goes two folders up, so /opt/x/bin/app looks in
 * /opt/x/share/locale, and keeps the built-in folder when that one is missing.
 */
#include "app/DiaryTranslation.h"

#include <filesystem>
#include <string>

#include <Translation.h>

void StartDiaryTranslation()
{
  std::string folder = PN_LOCALE_DIR;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = program.parent_path().parent_path() / "share/locale";
    if (std::filesystem::is_directory(beside, error))
      folder = beside.string();
  }
  StartTranslation(PN_TRANSLATION_DOMAIN, folder.c_str());
}
