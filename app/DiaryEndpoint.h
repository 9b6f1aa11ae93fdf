// Where this user's diary on this display listens for later starts: the lock sits in
// the folder of the year files (so that two processes never write one year file), the
// socket in the user's runtime folder, else in a private folder beside the year files.
#pragma once

#include <memory>

#include <InstanceEndpoint.h>

// The display the diary is shown on, as the display layer names it.
std::string DiaryDisplayName();
// Null when the settings folder cannot be made or trusted.
std::unique_ptr<InstanceEndpoint> MakeDiaryEndpoint();
