// A fresh folder under $TMPDIR (else /tmp), or under a given folder, for one test, removed
// with everything in it. Path() is empty when it could not be made.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
public:
  TempFolder() : TempFolder(DefaultBase()) {}
  explicit TempFolder(const std::string& base)
  {
    std::string pattern = base + "/pn-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
      fPath = pattern;
  }
  ~TempFolder()
  {
    std::error_code ignored;
    if (!fPath.empty())
      std::filesystem::remove_all(fPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return fPath; }
  std::string operator/(const std::string& name) const { return fPath + "/" + name; }

  // Writes a file below the folder, making the folders on the way.
  std::string Write(const std::string& name, const std::string& content) const
  {
    std::string path = *this / name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

private:
  static std::string DefaultBase()
  {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && base[0] == '/' ? base : "/tmp";
  }

  std::string fPath;
};

inline std::string ReadWhole(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
