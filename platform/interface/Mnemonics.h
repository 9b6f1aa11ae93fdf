// The letters that reach menus from the keyboard: Alt with a menu bar title's letter
// opens its menu, and an open menu's item is chosen by its letter. The letters are
// given out in the order of the labels: each label takes the first letter or digit at
// the start of one of its words that no label before it took, else its first such
// letter anywhere, else none. Labels without a letter of ASCII take none. A label that
// names its letter at its end, as Japanese menus do ("ファイル(F)", "検索(F)..."), takes
// that one when it is free.
#pragma once

#include <string>
#include <vector>

#include "SupportDefs.h"

// For each label the byte offset of its letter in it, or -1.
std::vector<int32> menu_mnemonics(const std::vector<std::string>& labels);
