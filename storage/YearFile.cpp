#include "storage/YearFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <AtomicFile.h>
#include <AttrCodec.h>
#include <CollectAttributeStore.h>
#include <Directory.h>
#include <ExtendedAttributes.h>
#include <File.h>
#include <Node.h>
#include <WholeFile.h>

namespace {

const char kStyles[] = "styles";
const char kLenStyles[] = "lenStyles";
// The expected size of "styles" when "lenStyles" does not say, and the slack read
// beyond it.
constexpr int64 kDefaultStylesLength = 10000;
constexpr int64 kStylesSlack = 10;

YearFile::SaveProbe saveProbe = nullptr;

void Probe(const char* step)
{
  if (saveProbe != nullptr) {
    saveProbe(step);
  }
}

std::string PathOf(const char* folder, const std::string& name)
{
  std::string path(folder);
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  return path + name;
}

status_t ReadStyles(BFile& file, YearFileData* data)
{
  int32 expected = 0;
  const ssize_t got = file.ReadAttr(kLenStyles, B_INT32_TYPE, 0, &expected, sizeof expected);
  if (got != static_cast<ssize_t>(sizeof expected) || expected <= 0) {
    expected = kDefaultStylesLength;
  }
  attr_info info;
  if (file.GetAttrInfo(kStyles, &info) != B_OK || info.size <= 0) {
    return B_OK; // no runs: the text loads in the view's own style
  }
  // Never more than the attribute holds, whatever "lenStyles" claims.
  const int64 limit = std::min<int64>(expected + kStylesSlack, info.size);
  try {
    data->styles.resize(static_cast<size_t>(limit));
  } catch (const std::bad_alloc&) {
    data->stylesOutOfMemory = true;
    return B_OK;
  }
  const ssize_t read =
      file.ReadAttr(kStyles, B_RAW_TYPE, 0, data->styles.data(), data->styles.size());
  data->styles.resize(read > 0 ? static_cast<size_t>(read) : 0);
  return B_OK;
}

// A text view keeps a gap of a few hundred bytes after its text.
constexpr size_t kRoomForTheView = 1024;

status_t ReadText(BFile& file, YearFileData* data)
{
  off_t size = 0;
  status_t status = file.GetSize(&size);
  if (status != B_OK) {
    return status;
  }
  try {
    // Room beyond the text for the gap of the view that takes it over without a copy.
    data->text.reserve(static_cast<size_t>(size) + kRoomForTheView);
    data->text.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return B_NO_MEMORY;
  }
  size_t done = 0;
  file.Seek(0, SEEK_SET);
  status = read_all(file, data->text.data(), data->text.size(), &done);
  // A file that shrank while we read it gives what is there.
  data->text.resize(done);
  return status;
}

// Extended attributes that are not typed ones belong to other programs: they travel
// into the new file byte for byte. Those of the privileged namespaces go where the
// process may; the system namespace (access control lists) is the file mode's business.
status_t CopyForeignAttributes(const BNode& old, BFile& to)
{
  std::vector<std::string> names;
  if (xattr::List(old.Descriptor(), &names) != B_OK) {
    return B_OK; // the old file keeps none
  }
  std::vector<unsigned char> value;
  for (const std::string& name : names) {
    if (attr_codec::TypedName(name.c_str(), nullptr) || name.rfind("system.", 0) == 0) {
      continue;
    }
    const bool user = name.rfind("user.", 0) == 0;
    if (xattr::Read(old.Descriptor(), name.c_str(), &value) != B_OK) {
      continue;
    }
    const status_t status = xattr::Write(to.Descriptor(), name.c_str(), value.data(), value.size());
    if (status != B_OK && user) {
      return status;
    }
  }
  return B_OK;
}

// Typed attributes other programs gave the year file travel into the new file.
status_t CopyOtherTypedAttributes(BNode& old, BFile& to)
{
  char name[B_ATTR_NAME_LENGTH];
  std::vector<char> value;
  while (old.GetNextAttrName(name) == B_OK) {
    if (std::strcmp(name, kStyles) == 0 || std::strcmp(name, kLenStyles) == 0) {
      continue;
    }
    attr_info info;
    if (old.GetAttrInfo(name, &info) != B_OK) {
      continue; // unreadable already: nothing left to carry
    }
    value.resize(static_cast<size_t>(info.size));
    const ssize_t got = old.ReadAttr(name, info.type, 0, value.data(), value.size());
    if (got < 0) {
      continue;
    }
    const ssize_t wrote = to.WriteAttr(name, info.type, 0, value.data(), static_cast<size_t>(got));
    if (wrote != got) {
      return wrote < 0 ? static_cast<status_t>(wrote) : B_IO_ERROR;
    }
  }
  return B_OK;
}

// What the old year file carries besides text and runs goes into the new one first,
// while there is room for it beside the inline attributes it had.
status_t CopyOtherAttributes(const std::string& from, BFile& to)
{
  BNode old(from.c_str());
  if (old.InitCheck() != B_OK || old.IsPathOnly()) {
    return B_OK;
  }
  const status_t status = CopyForeignAttributes(old, to);
  return status != B_OK ? status : CopyOtherTypedAttributes(old, to);
}

} // namespace

std::string YearFile::TemporaryName(const char* name)
{
  return std::string(".") + name + ".saving";
}

void YearFile::SetSaveProbe(SaveProbe probe)
{
  saveProbe = probe;
  AtomicFile::SetStepProbe(probe);
}

status_t YearFile::Read(const char* folder, const char* name, YearFileData* data)
{
  *data = YearFileData();
  BDirectory dir(folder);
  if (dir.InitCheck() != B_OK) {
    return dir.InitCheck();
  }
  // A named pipe or a device in the year file's place would hang the diary or feed it
  // without end.
  BFile file;
  if (const status_t opened = open_regular_file(&file, &dir, name, B_READ_ONLY); opened != B_OK) {
    return opened;
  }
  // Another program holding the lock does not keep the diary from its text.
  const bool locked = file.Lock() == B_OK;
  status_t status = ReadStyles(file, data);
  if (status == B_OK) {
    status = ReadText(file, data);
  }
  if (locked) {
    file.Unlock();
  }
  if (status != B_OK) {
    *data = YearFileData();
  }
  return status;
}

status_t YearFile::Write(const char* folder, const char* name, std::string_view text,
                         const void* styles, size_t stylesLength)
{
  // A year file that is a link to one kept elsewhere is saved where the link points,
  // and stays a link.
  std::string where;
  std::string leaf;
  if (status_t found = replacement_target(PathOf(folder, name), &where, &leaf); found != B_OK)
    return found;
  return WriteAt(where, leaf, text, styles, stylesLength);
}

status_t YearFile::Write(const SaveTarget& target, std::string_view text, const void* styles,
                         size_t stylesLength)
{
  std::string why;
  if (const status_t checked = CheckSaveTarget(target, &why); checked != B_OK)
    return checked;
  const size_t slash = target.path.rfind('/');
  const std::string where =
      slash == std::string::npos ? "." : target.path.substr(0, slash == 0 ? 1 : slash);
  const std::string leaf = slash == std::string::npos ? target.path : target.path.substr(slash + 1);
  return WriteAt(where, leaf, text, styles, stylesLength);
}

status_t YearFile::WriteAt(const std::string& where, const std::string& leaf, std::string_view text,
                           const void* styles, size_t stylesLength)
{
  if (stylesLength > static_cast<size_t>(INT32_MAX)) {
    return B_BUFFER_OVERFLOW;
  }
  const std::string target = PathOf(where.c_str(), leaf);
  // A year file the user made read-only stays as it is.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    return status_from_errno(errno);
  }
  BDirectory dir(where.c_str());
  if (dir.InitCheck() != B_OK) {
    return dir.InitCheck();
  }
  // Private from the first moment: nobody else may open the new text, even briefly.
  AtomicFile file(dir, leaf, TemporaryName(leaf.c_str()));
  status_t status = file.Open();
  if (status != B_OK) {
    return status;
  }

  // What a failed save spilled into the attribute store goes with its file.
  auto fail = [&](status_t why) {
    file.Cancel();
    collect_attribute_store(dir);
    return why;
  };
  if ((status = file.Write(text.data(), text.size())) != B_OK) {
    return fail(status);
  }
  Probe("text");
  if ((status = CopyOtherAttributes(target, file.File())) != B_OK) {
    return fail(status);
  }
  const int32 length = static_cast<int32>(stylesLength);
  ssize_t wrote = file.File().WriteAttr(kLenStyles, B_INT32_TYPE, 0, &length, sizeof length);
  if (wrote != static_cast<ssize_t>(sizeof length)) {
    return fail(wrote < 0 ? static_cast<status_t>(wrote) : B_IO_ERROR);
  }
  Probe("lenStyles");
  wrote = file.File().WriteAttr(kStyles, B_RAW_TYPE, 0, styles, stylesLength);
  if (wrote != static_cast<ssize_t>(stylesLength)) {
    return fail(wrote < 0 ? static_cast<status_t>(wrote) : B_IO_ERROR);
  }
  Probe("styles");
  status = file.Commit();
  if (!file.Committed()) {
    return fail(status);
  }
  // The old file's spilled values have no file left that refers to them; the status
  // is the folder's sync, which puts the new name itself on the disk.
  collect_attribute_store(dir);
  return status;
}
