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

} // namespace

std::vector<int32> menu_mnemonics(const std::vector<std::string>& labels)
{
  std::vector<int32> offsets;
  std::string taken;
  for (const std::string& label : labels) {
    int32 chosen = -1;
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
