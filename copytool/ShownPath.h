// How messages show an entry of a walk: the folder's way of showing joined with the
// entry's own name by one slash ("out/" and "x" give "out/x"), or a path as the command
// line gave it. Each level keeps only its own name and shares its folder's, and the whole
// text is built only when it is said, so a walk as deep as the file system allows holds
// each name once instead of a whole path per level.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ShownPath {
public:
  using Ref = std::shared_ptr<const ShownPath>;

  static Ref Given(std::string path) { return Ref(new ShownPath(nullptr, std::move(path))); }
  static Ref In(Ref folder, std::string name)
  {
    return Ref(new ShownPath(std::move(folder), std::move(name)));
  }

  std::string Text() const
  {
    std::vector<const ShownPath*> levels;
    size_t length = 0;
    for (const ShownPath* at = this; at != nullptr; at = at->fFolder.get()) {
      levels.push_back(at);
      length += at->fName.size() + 1;
    }
    std::string text;
    text.reserve(length);
    text = levels.back()->fName;
    for (size_t i = levels.size() - 1; i-- > 0;) {
      text.erase(text.find_last_not_of('/') + 1);
      text += '/';
      text += levels[i]->fName;
    }
    return text;
  }

  // What the text costs to keep, for the work queue's account.
  size_t OwnSize() const { return sizeof(ShownPath) + fName.size(); }

private:
  ShownPath(Ref folder, std::string name) : fFolder(std::move(folder)), fName(std::move(name)) {}

  Ref fFolder;
  std::string fName;
};
