#include "prefs/PnPreference.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <AtomicFile.h>
#include <Directory.h>
#include <Errors.h>
#include <FindDirectory.h>
#include <Path.h>
#include <Translation.h>
#include <WholeFile.h>

namespace {

const char kSettingsName[] = "Pn-Settings";
// The new record while it is written, beside the old one.
const char kTemporaryName[] = ".Pn-Settings.saving";

// Offsets of the record (docs/formats.md).
enum : size_t {
  kWordWrapAt = 0,
  kAutoIndentAt = 1,
  kFamilyAt = 2,
  kStyleAt = 66,
  kSizeAt = 132,
  kTabWidthAt = 136,
  kDateJpAt = 140,
  kHolidaysAt = 141,
  kNameLength = 64,
};

bool Present(size_t at, size_t width, size_t length)
{
  return at + width <= length;
}

// A name counts only when all of its 64 bytes were read and a NUL ends it within them.
bool ReadName(const uint8* data, size_t length, size_t at, char (&name)[64])
{
  if (!Present(at, kNameLength, length)) {
    return false;
  }
  const void* end = std::memchr(data + at, '\0', kNameLength);
  if (end == nullptr) {
    return false;
  }
  std::memset(name, 0, sizeof name);
  std::memcpy(name, data + at, static_cast<const uint8*>(end) - (data + at));
  return true;
}

template <typename T> T ReadValue(const uint8* data, size_t at)
{
  T value;
  std::memcpy(&value, data + at, sizeof value);
  return value;
}

template <typename T> void WriteValue(uint8* data, size_t at, T value)
{
  std::memcpy(data + at, &value, sizeof value);
}

// One setting's value copied: a name whole, always NUL-terminated.
template <typename T> void Assign(T& to, const T& from)
{
  to = from;
}

void Assign(char (&to)[64], const char (&from)[64])
{
  std::memcpy(to, from, sizeof to);
  to[sizeof to - 1] = '\0';
}

// One setting read from the record; a field the record lacks, or one no setting can
// hold, leaves the value as it was.
void Decode(const uint8* data, size_t length, size_t at, bool* value)
{
  if (Present(at, 1, length))
    *value = data[at] != 0;
}

void Decode(const uint8* data, size_t length, size_t at, char (*name)[64])
{
  ReadName(data, length, at, *name);
}

void Decode(const uint8* data, size_t length, size_t at, float* size)
{
  // A size no font can take (not a number, zero, negative) keeps the default.
  if (Present(at, 4, length)) {
    const float read = ReadValue<float>(data, at);
    if (std::isfinite(read) && read > 0)
      *size = read;
  }
}

void Decode(const uint8* data, size_t length, size_t at, int32* width)
{
  // So does a tab width without a next stop.
  if (Present(at, 4, length)) {
    const int32 read = ReadValue<int32>(data, at);
    if (read > 0)
      *width = read;
  }
}

void Encode(uint8* record, size_t at, bool value)
{
  record[at] = value ? 1 : 0;
}

void Encode(uint8* record, size_t at, const char (&name)[64])
{
  std::memcpy(record + at, name, kNameLength);
  record[at + kNameLength - 1] = '\0';
}

template <typename T> void Encode(uint8* record, size_t at, T value)
{
  WriteValue<T>(record, at, value);
}

} // namespace

template <typename Visit> void PnPreference::ForEachSetting(Visit&& visit)
{
  visit(&PnPreference::wordWrap, &PnPreference::editWordWrap, &Applied::wordWrap, kWordWrapAt);
  visit(&PnPreference::autoIndent, &PnPreference::editAutoIndent, &Applied::autoIndent,
        kAutoIndentAt);
  visit(&PnPreference::tabWidth, &PnPreference::editTabWidth, &Applied::tabWidth, kTabWidthAt);
  visit(&PnPreference::fontFamily, &PnPreference::editFontFamily, &Applied::fontFamily, kFamilyAt);
  visit(&PnPreference::fontStyle, &PnPreference::editFontStyle, &Applied::fontStyle, kStyleAt);
  visit(&PnPreference::fontSize, &PnPreference::editFontSize, &Applied::fontSize, kSizeAt);
  visit(&PnPreference::dateJp, &PnPreference::editDateJp, &Applied::dateJp, kDateJpAt);
  visit(&PnPreference::showHolidays, &PnPreference::editShowHolidays, &Applied::showHolidays,
        kHolidaysAt);
}

PnPreference::PnPreference()
{
  BPath path;
  if (find_directory(B_USER_SETTINGS_DIRECTORY, &path, true) == B_OK) {
    Load(path.Path());
  } else {
    SetDefaults();
    font = std::make_unique<BFont>(be_plain_font);
    Revert();
  }
}

PnPreference::PnPreference(const char* settingsDirectory)
{
  Load(settingsDirectory);
}

PnPreference::~PnPreference() = default;

void PnPreference::Load(const char* settingsDirectory)
{
  fDirectory = settingsDirectory;
  fPath = fDirectory + "/" + kSettingsName;
  BDirectory dir(settingsDirectory);
  file = std::make_unique<BFile>();
  // A named pipe or a device in the record's place must not hang the start, nor feed it.
  status_t opened = dir.InitCheck() == B_OK
                        ? open_regular_file(file.get(), &dir, kSettingsName, B_READ_WRITE)
                        : dir.InitCheck();
  if (opened == B_PERMISSION_DENIED || opened == B_READ_ONLY_DEVICE) {
    // A record the user made read-only is read all the same; saves say they cannot write.
    fWriteRefusal = opened;
    opened = open_regular_file(file.get(), &dir, kSettingsName, B_READ_ONLY);
  }
  if (opened == B_ENTRY_NOT_FOUND) {
    // First start: a new record with the defaults, private to the user from the start.
    fWriteRefusal = B_OK;
    file = std::make_unique<BFile>(&dir, kSettingsName,
                                   B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, 0600);
    if (file->InitCheck() != B_OK || fchmod(file->Descriptor(), 0600) != 0) {
      file.reset();
    }
    SetDefaults();
    // A person whose desktop speaks Japanese starts with Japanese dates and holidays.
    if (InterfaceLanguage() == "ja") {
      dateJp = true;
      showHolidays = true;
    }
    font = std::make_unique<BFont>(be_plain_font);
    // Written straight into the new file, without waiting for the disk: a record cut
    // short reads as the defaults it would have held.
    if (file != nullptr) {
      WriteRecord();
      write_all(*file, fileRecord, kRecordSize);
    }
  } else if (opened != B_OK) {
    file.reset();
    SetDefaults();
    font = std::make_unique<BFont>(be_plain_font);
  } else {
    // Read what there is, never past it; a short or broken record (or one a read error
    // cut short) keeps the defaults for the fields it lacks.
    uint8 data[kRecordSize] = {};
    size_t length = 0;
    file->Seek(0, SEEK_SET);
    read_all(*file, data, kRecordSize, &length);
    SetDefaults();
    ReadRecord(data, length);
    std::memcpy(fileRecord, data, sizeof fileRecord);
    font = std::make_unique<BFont>(be_plain_font);
    // A family that is not installed leaves the plain font's family.
    font->SetFamilyAndStyle(fontFamily, fontStyle);
    font->SetSize(fontSize);
  }
  Revert();
}

void PnPreference::SetDefaults()
{
  wordWrap = true;
  autoIndent = true;
  tabWidth = 28;
  font_family family = {};
  font_style style = {};
  be_plain_font->GetFamilyAndStyle(&family, &style);
  // font_family and font_style have the record's 64 bytes, NUL included.
  static_assert(sizeof family == sizeof fontFamily && sizeof style == sizeof fontStyle);
  std::memcpy(fontFamily, family, sizeof fontFamily);
  std::memcpy(fontStyle, style, sizeof fontStyle);
  fontSize = be_plain_font->Size();
  dateJp = false;
  showHolidays = false;
}

void PnPreference::ReadRecord(const uint8* data, size_t length)
{
  ForEachSetting(
      [&](auto applied, auto, auto, size_t at) { Decode(data, length, at, &(this->*applied)); });
}

void PnPreference::WriteRecord()
{
  std::memset(fileRecord, 0, sizeof fileRecord);
  ForEachSetting(
      [this](auto applied, auto, auto, size_t at) { Encode(fileRecord, at, this->*applied); });
}

status_t PnPreference::Save()
{
  if (file == nullptr) {
    return B_NO_INIT;
  }
  if (fWriteRefusal != B_OK) {
    return fWriteRefusal;
  }
  WriteRecord();
  return ReplaceRecord();
}

// Rewriting the record where it lies would leave a mix of old and new bytes when the
// write stops short; a new record beside it that takes its place (AtomicFile) leaves
// the old record or the new one, whole.
status_t PnPreference::ReplaceRecord()
{
  // A record that is a link to one kept elsewhere is saved where the link points, and
  // stays a link.
  std::string where;
  std::string leaf;
  if (status_t found = replacement_target(fPath, &where, &leaf); found != B_OK) {
    return found;
  }
  BDirectory dir(where.c_str());
  if (dir.InitCheck() != B_OK) {
    return dir.InitCheck();
  }
  AtomicFile replacement(dir, leaf, kTemporaryName);
  status_t status = replacement.Open();
  if (status == B_OK) {
    status = replacement.Write(fileRecord, kRecordSize);
  }
  // A record the user made readable to others stays so.
  struct stat old;
  if (status == B_OK && file->GetStat(&old) == B_OK && (old.st_mode & 0777) != 0600) {
    status = replacement.SetPermissions(old.st_mode & 0777);
  }
  if (status == B_OK) {
    status = replacement.Commit();
  }
  // Once the record is in place, the folder's own sync only hastens the new name.
  if (!replacement.Committed()) {
    return status;
  }
  auto written = std::make_unique<BFile>(&dir, leaf.c_str(), B_READ_WRITE);
  if (written->InitCheck() == B_OK) {
    file = std::move(written);
  }
  return B_OK;
}

void PnPreference::Revert()
{
  ForEachSetting(
      [this](auto applied, auto edited, auto, size_t) { Assign(this->*edited, this->*applied); });
}

PnPreference::Applied PnPreference::TakeApplied() const
{
  Applied kept;
  ForEachSetting(
      [&](auto applied, auto, auto member, size_t) { Assign(kept.*member, this->*applied); });
  return kept;
}

void PnPreference::PutApplied(const Applied& kept)
{
  ForEachSetting(
      [&](auto applied, auto, auto member, size_t) { Assign(this->*applied, kept.*member); });
}

status_t PnPreference::ApplyEdits()
{
  const Applied before = TakeApplied();
  const status_t status = Reset();
  if (status != B_OK) {
    PutApplied(before);
    // The record in memory goes back to what the file holds.
    WriteRecord();
  }
  return status;
}

status_t PnPreference::Reset()
{
  ForEachSetting(
      [this](auto applied, auto edited, auto, size_t) { Assign(this->*applied, this->*edited); });
  return Save();
}
