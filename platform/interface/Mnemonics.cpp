#include "Mnemonics.h"

#include <cctype>

namespace {

bool IsMnemonic(char c)
{
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

char Folded(char c)
{
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The letter a label names as its own at its end, "ファイル(F)" or "検索(F)...", or -1.
int32 NamedLetter(const std::string& label)
{
  size_t close = label.rfind(')');
  if (close == std::string::npos || close < 2 || label[close - 2] != '(' ||
      !IsMnemonic(label[close - 1]) || label.find_first_not_of('.', close + 1) != std::string::npos)
    return -1;
  return static_cast<int32>(close - 1);
}

} // namespace

std::vector<int32> menu_mnemonics(const std::vector<std::string>& labels)
{
  std::vector<int32> offsets;
  std::string taken;
  for (const std::string& label : labels) {
    int32 chosen = NamedLetter(label);
    if (chosen >= 0 && taken.find(Folded(label[static_cast<size_t>(chosen)])) != std::string::npos)
      chosen = -1;
    // Word starts first ("Select All" takes S or A), then any letter of the label.
    for (int pass = 0; pass < 2 && chosen < 0; pass++) {
      for (size_t i = 0; i < label.size(); i++) {
        const bool wordStart = i == 0 || label[i - 1] == ' ';
        if (!IsMnemonic(label[i]) || (pass == 0 && !wordStart) ||
            taken.find(Folded(label[i])) != std::string::npos)
          continue;
        chosen = static_cast<int32>(i);
        break;
      }
    }
    if (chosen >= 0)
      taken += Folded(label[static_cast<size_t>(chosen)]);
    offsets.push_back(chosen);
  }
  return offsets;
}
