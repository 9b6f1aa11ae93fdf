// Well-known folders. The user settings folder is $XDG_CONFIG_HOME when that is an
// absolute path, else $HOME/.config; with createIt, missing folders are made (0700).
#pragma once

#include <SupportDefs.h>

class BPath;

enum directory_which {
  B_USER_DIRECTORY,
  B_USER_SETTINGS_DIRECTORY,
  B_SYSTEM_TEMP_DIRECTORY,
};

status_t find_directory(directory_which which, BPath* path, bool createIt = false,
                        void* volume = nullptr);
