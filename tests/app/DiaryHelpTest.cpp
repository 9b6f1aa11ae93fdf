// The help files that ship with the diary: each names every menu item of both windows
// and the keys, in English and in Japanese.
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty string and no error; the size check in the test
// catches that.
std::string ReadHelp(const char* name)
{
  std::ifstream in(std::string(PN_HELP_SOURCE) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DiaryHelpTest, BothHelpFilesNameEveryMenuItemAndKey)
{
  // Each entry is searched as a substring with its case, so "Expand" is also found inside
  // "ExpandAll".
  const char* const items[] = {"About Plenna...",
                               "Help",
                               "HelpJ",
                               "Revert to Saved",
                               "Quit",
                               "Close",
                               "Make Editable",
                               "Undo",
                               "Cut",
                               "Copy",
                               "Paste",
                               "Select All",
                               "Size",
                               "Color",
                               "Tab Width",
                               "Preference...",
                               "Word Wrap",
                               "Auto Indent",
                               "Expand",
                               "ExpandAll",
                               "ShrinkAll",
                               "RestoreView",
                               "Shrink",
                               "Find...",
                               "Find Next",
                               "Cancel",
                               "Ctrl+Q",
                               "Ctrl+M",
                               "Ctrl+Space",
                               "Ctrl+Y"};
  for (const char* name : {"PlennaHelp", "PlennaHelpJ"}) {
    const std::string text = ReadHelp(name);
    // ASSERT ends the test here, so an absent or nearly empty file gives one failure instead of
    // one for each of the thirty names.
    ASSERT_GT(text.size(), 1000u) << name;
    for (const char* item : items)
      EXPECT_NE(text.find(item), std::string::npos) << name << " names " << item;
  }
  // The menu names are in English in both files, so this word is what shows that the second one
  // holds Japanese. It is compared byte by byte, so the help file needs the same encoding as this
  // literal.
  EXPECT_NE(ReadHelp("PlennaHelpJ").find("週ウィンドウ"), std::string::npos);
}

} // namespace
