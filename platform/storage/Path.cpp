/*
 * Turns a folder and leaf, a directory, an entry or a ref into one absolute path text. Plain text
 * ends up in Assign, which makes it absolute, tidies it and, when asked or when ".." occurs,
 * resolves it against the file system. A failed SetTo clears the old text first and then records
 * the error, because Unset itself sets B_NO_INIT.
 */
#include "Path.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "Directory.h"
#include "Entry.h"
#include "EntryRef.h"

namespace {

std::string current_folder()
{
  std::vector<char> buffer(PATH_MAX);
  // ERANGE only means the buffer is too small, so it doubles and tries again. Any other failure
  // gives an empty string, and Assign then takes the reason from errno.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE)
      return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// Drops repeated slashes, "." components and a trailing slash.
std::string tidy(const std::string& path)
{
  std::string out;
  size_t at = 0;
  while (at < path.size()) {
    // "/a//b/./c/" becomes "/a/b/c". A ".." is kept, since dropping it as text would be wrong
    // behind a symbolic link.
    size_t end = path.find('/', at);
    if (end == std::string::npos)
      end = path.size();
    std::string part = path.substr(at, end - at);
    if (!part.empty() && part != ".")
      out += "/" + part;
    at = end + 1;
  }
  return out.empty() ? "/" : out;
}

// Resolves ".." and links through the longest prefix that exists.
std::string resolve(const std::string& path)
{
  std::string head = path;
  std::string tail;
  // Moves components from head to tail until realpath accepts head. If only /a exists and links to
  // /b, "/a/new/x" fails, "/a/new" fails, "/a" gives "/b", and the result is "/b/new/x".
  for (;;) {
    char* real = realpath(head.c_str(), nullptr);
    if (real != nullptr) {
      std::string result(real);
      free(real);
      if (tail.empty())
        return result;
      return tidy(result + "/" + tail);
    }
    size_t slash = head.find_last_of('/');
    if (slash == std::string::npos || head == "/")
      return path;
    std::string leaf = head.substr(slash + 1);
    // A ".." behind a part that does not exist cannot be resolved, so the path goes back unchanged
    // and may still hold "..".
    if (leaf == "..")
      return path;
    tail = tail.empty() ? leaf : leaf + "/" + tail;
    // At the first slash head must become "/", as realpath refuses an empty string.
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
}

} // namespace

BPath::BPath(const char* dir, const char* leaf, bool normalize)
{
  SetTo(dir, leaf, normalize);
}

BPath::BPath(const BDirectory* dir, const char* leaf, bool normalize)
{
  SetTo(dir, leaf, normalize);
}

BPath::BPath(const BEntry* entry)
{
  SetTo(entry);
}

BPath::BPath(const entry_ref* ref)
{
  SetTo(ref);
}

status_t BPath::Assign(std::string path, bool normalize)
{
  if (path.empty()) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  if (path[0] != '/') {
    std::string cwd = current_folder();
    if (cwd.empty()) {
      Unset();
      return fInit = status_from_errno(errno);
    }
    path = cwd + "/" + path;
  }
  path = tidy(path);
  // The search also hits names that merely begin with two dots, such as "/..x"; links in such a
  // path are resolved too.
  if (normalize || path.find("/..") != std::string::npos)
    path = resolve(path);
  fPath = std::move(path);
  return fInit = B_OK;
}

status_t BPath::SetTo(const char* dir, const char* leaf, bool normalize)
{
  if (dir == nullptr) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  if (leaf != nullptr && leaf[0] == '/') {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  std::string path(dir);
  if (leaf != nullptr && leaf[0] != '\0')
    path += "/" + std::string(leaf);
  return Assign(std::move(path), normalize);
}

status_t BPath::SetTo(const BDirectory* dir, const char* leaf, bool normalize)
{
  BEntry entry;
  if (dir == nullptr || dir->InitCheck() != B_OK || dir->FindEntry(".", &entry) != B_OK) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  BPath folder(&entry);
  if (folder.InitCheck() != B_OK) {
    Unset();
    return fInit = folder.InitCheck();
  }
  return SetTo(folder.Path(), leaf, normalize);
}

status_t BPath::SetTo(const BEntry* entry)
{
  if (entry == nullptr) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  status_t status = entry->GetPath(this);
  if (status != B_OK)
    Unset();
  return fInit = status;
}

status_t BPath::SetTo(const entry_ref* ref)
{
  if (ref == nullptr || !ref->IsValid()) {
    Unset();
    return fInit = B_BAD_VALUE;
  }
  return Assign(ref->path, false);
}

void BPath::Unset()
{
  fPath.clear();
  fInit = B_NO_INIT;
}

status_t BPath::InitCheck() const
{
  return fInit;
}

status_t BPath::Append(const char* path, bool normalize)
{
  if (fInit != B_OK)
    return fInit;
  if (path == nullptr || path[0] == '/')
    return B_BAD_VALUE;
  if (path[0] == '\0')
    return B_OK;
  // The joined text is a new string, so Assign may replace fPath freely. The refusals above leave
  // the current path as it was.
  return Assign(fPath + "/" + path, normalize);
}

const char* BPath::Path() const
{
  return fInit == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
  if (fInit != B_OK)
    return nullptr;
  // An initialised path contains at least one slash. The pointer leads into fPath and holds only
  // until the path changes.
  return fPath.c_str() + fPath.find_last_of('/') + 1;
}

status_t BPath::GetParent(BPath* parent) const
{
  if (parent == nullptr)
    return B_BAD_VALUE;
  if (fInit != B_OK)
    return fInit;
  if (fPath == "/")
    return B_ENTRY_NOT_FOUND;
  size_t slash = fPath.find_last_of('/');
  // "/home/user" gives "/home", and "/home" gives "/". The text is copied before parent changes,
  // so parent may be this object.
  return parent->SetTo(slash == 0 ? "/" : fPath.substr(0, slash).c_str());
}

bool BPath::operator==(const BPath& other) const
{
  // Two unset paths are equal, but two that failed with different errors are not.
  return fInit == other.fInit && fPath == other.fPath;
}

bool BPath::operator==(const char* path) const
{
  return path != nullptr && fInit == B_OK && fPath == path;
}
