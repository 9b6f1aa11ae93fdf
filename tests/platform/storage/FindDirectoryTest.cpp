/*
 * Checks which folder find_directory names as the user settings folder, and when it creates it, by
 * changing XDG_CONFIG_HOME and HOME. The environment belongs to the whole process, so ScopedEnv
 * puts each variable back when its scope ends; otherwise later tests would inherit paths into
 * deleted folders.
 */
#include <FindDirectory.h>

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include <Path.h>

#include "tests/platform/storage/TempFolder.h"

namespace {

// Sets or clears a variable for one test and restores it afterwards.
class ScopedEnv {
public:
  // A null value clears the variable; an empty string sets it to empty, which is a different case.
  ScopedEnv(const char* name, const char* value) : fName(name)
  {
    // Copied into a string because a later setenv or unsetenv may invalidate the pointer from
    // getenv.
    if (const char* old = getenv(name))
      fOld = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { fOld ? setenv(fName, fOld->c_str(), 1) : unsetenv(fName); }

private:
  // Kept as a bare pointer, so the name must outlive the object; the tests pass literals.
  const char* fName;
  // Without a value when the variable was unset, so the destructor clears it and does not set it
  // to empty.
  std::optional<std::string> fOld;
};

bool IsFolder(const std::string& path)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(FindDirectoryTest, SettingsFolderIsXdgConfigHomeCreatedWhenMissing)
{
  TempFolder folder;
  // Two levels are missing, so the parent has to be created as well.
  std::string config = folder / "config/deeper";
  ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
  BPath path;
  ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
  EXPECT_EQ(std::string(path.Path()), config);
  EXPECT_TRUE(IsFolder(config));
}

TEST(FindDirectoryTest, SettingsFolderFallsBackToHomeConfig)
{
  TempFolder folder;
  ScopedEnv home("HOME", folder.Path().c_str());
  // Unset, empty and relative values are ignored alike.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    ScopedEnv env("XDG_CONFIG_HOME", xdg);
    BPath path;
    ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, false), B_OK);
    EXPECT_EQ(std::string(path.Path()), folder / ".config");
  }
  // The three lookups above passed false and so must not have made the folder.
  EXPECT_FALSE(IsFolder(folder / ".config"));
  BPath path;
  ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
  EXPECT_TRUE(IsFolder(folder / ".config"));
}

TEST(FindDirectoryTest, UncreatableFolderIsReported)
{
  TempFolder folder;
  // A regular file stands where a parent folder is needed, which makes creation fail even for
  // root.
  folder.Write("file", "");
  std::string config = folder / "file/config";
  ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
  BPath path;
  EXPECT_NE(find_directory(B_USER_SETTINGS_DIRECTORY, &path, true), B_OK);
}

} // namespace
