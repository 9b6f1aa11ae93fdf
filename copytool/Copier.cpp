#include "Copier.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <CollectAttributeStore.h>
#include <File.h>
#include <Node.h>

#include "copytool/AccessLists.h"
#include "copytool/CopierSupport.h"
#include "copytool/InterruptCleanup.h"
#include "copytool/QuotedName.h"
#include "copytool/StoreFolders.h"
#include "copytool/TreeRemover.h"

using copier_support::DirFd;
using copier_support::SameNode;

namespace {

bool Later(const struct timespec& a, const struct timespec& b)
{
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// True when the link name in dirFd leads to the node whose status is there.
bool LeadsTo(int dirFd, const std::string& name, const struct stat& there)
{
  struct stat followed;
  return fstatat(dirFd, name.c_str(), &followed, 0) == 0 && SameNode(followed, there);
}

// A name beside the target for an entry that is not complete yet; workers draw their
// serials from one counter, so no two of them try the same name.
std::string TemporaryName(unsigned attempt)
{
  static std::atomic<unsigned> serial{0};
  return ".Replix-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + "-" +
         std::to_string(attempt);
}

constexpr unsigned kTemporaryAttempts = 100;
constexpr uint32 kCreateMode = B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS;

// A new file comes into being with its owner's bits of its final mode only (at most
// 0600), so that no one else can open it while it is filled; it is widened once it is
// complete. The mode is given to the creation itself, never through the process's
// umask, which the other threads' creations would see. Until it is complete (Forget),
// an interruption removes it.
status_t CreatePrivate(BFile* out, const BDirectory* dir, const std::string& name, mode_t finalMode)
{
  InterruptCleanup::Deferred deferred;
  status_t status = out->SetTo(dir, name.c_str(), kCreateMode, finalMode & 0600);
  if (status == B_OK)
    InterruptCleanup::Watch(DirFd(dir), name.c_str());
  return status;
}

bool ReadLink(const BNode& node, std::string* text)
{
  std::vector<char> buffer(PATH_MAX + 1);
  ssize_t length = readlinkat(node.Descriptor(), "", buffer.data(), buffer.size());
  if (length < 0 || static_cast<size_t>(length) >= buffer.size())
    return false;
  text->assign(buffer.data(), static_cast<size_t>(length));
  return true;
}

// Splits a destination into its folder and the name inside it ("a/b/" gives "a", "b/").
void SplitDestination(const char* path, std::string* folder, std::string* name)
{
  std::string text(path);
  size_t end = text.size();
  while (end > 1 && text[end - 1] == '/')
    end--;
  size_t slash = text.find_last_of('/', end - 1);
  if (slash == std::string::npos) {
    folder->assign(1, '.');
    name->assign(text);
  } else {
    folder->assign(text, 0, slash == 0 ? 1 : slash);
    name->assign(text, slash + 1);
  }
}

// True when the folder fd (which this closes) or a folder above it is the node dir.
bool ClimbsTo(int fd, const struct stat& dir)
{
  while (fd >= 0) {
    struct stat here;
    struct stat parent;
    if (fstat(fd, &here) != 0)
      break;
    if (SameNode(here, dir)) {
      close(fd);
      return true;
    }
    int up = openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = up;
    if (fd >= 0 && (fstat(fd, &parent) != 0 || SameNode(parent, here)))
      break;
  }
  if (fd >= 0)
    close(fd);
  return false;
}

// Why a write failed; a value refused by an attribute store says which store and why.
std::string WriteFailure(status_t status)
{
  if (status == B_NOT_ALLOWED) {
    const char* refusal = attribute_store_refusal();
    if (refusal != nullptr && refusal[0] != '\0')
      return refusal;
  }
  return status_text(status);
}

// The name a source gets inside a directory destination: its last component, without
// the slashes that may end it ("photos/" names the folder photos itself).
std::string LastComponent(const char* source)
{
  std::string text(source);
  size_t end = text.find_last_not_of('/');
  if (end == std::string::npos)
    return {};
  text.erase(end + 1);
  const char* slash = Copier::rindex(text.c_str(), '/');
  return slash != nullptr ? std::string(slash + 1) : text;
}

} // namespace

Copier::Copier(const ReplixOptions& options) : Copier(options, CurrentUmask()) {}

Copier::Copier(const ReplixOptions& options, mode_t umask)
    : fOptions(options), dataBuf(new char[kDataBufSize]), fData(dataBuf.get(), kDataBufSize),
      fUmask(umask)
{
}

mode_t Copier::CurrentUmask()
{
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

void Copier::UseQueue(WorkQueue* queue)
{
  fQueue = queue;
  fOwnReport = queue == nullptr
                   ? Report()
                   : Report([queue](std::string&& text) { queue->PushText(std::move(text)); });
}

int Copier::CopyListed(WorkQueue::FileCopy& entry, Report& report)
{
  fWorker = true;
  fOutOfRoom = false;
  fOut = &report;
  Place source{entry.from.get(), entry.name, entry.sourceShown};
  Place target{entry.into.get(), entry.name, entry.targetShown, entry.listAllows};
  int result = CopyNode(*entry.node, entry.st, source, target, false);
  fOut = &fOwnReport;
  return result;
}

const char* Copier::rindex(const char* s, char c)
{
  return std::strrchr(s, c);
}

int Copier::copy(const char* source, const char* destination)
{
  BNode node(source);
  if (node.InitCheck() != B_OK) {
    fOut->Say("Replix: cannot open %s\n", QuotedName(source).c_str());
    return 1;
  }
  struct stat st;
  if (node.GetStat(&st) != B_OK) {
    fOut->Say("Replix: cannot get stat of %s\n", QuotedName(source).c_str());
    return 1;
  }

  BDirectory folder;
  Place target{&folder, {}, {}};
  struct stat dest;
  if (stat(destination, &dest) == 0 && S_ISDIR(dest.st_mode)) {
    std::string component = LastComponent(source);
    if (component.size() > NAME_MAX) {
      fOut->Say("Replix: %s/%s name too long\n", QuotedName(destination).c_str(),
                QuotedName(component).c_str());
      return 1;
    }
    folder.SetTo(destination);
    target.name = component.empty() ? "." : component;
    target.shown = ShownPath::In(ShownPath::Given(destination), component);
  } else {
    std::string parent;
    SplitDestination(destination, &parent, &target.name);
    folder.SetTo(parent.c_str());
    target.shown = ShownPath::Given(destination);
  }
  mode_t allows;
  if (folder.InitCheck() == B_OK && access_lists::DefaultAllows(folder.Descriptor(), &allows))
    target.listAllows = allows;
  int result = CopyNode(node, st, Place{nullptr, source, ShownPath::Given(source)}, target, true);
  if (fQueue != nullptr)
    result |= fQueue->Drain();
  return result;
}

int Copier::CopyNode(BNode& node, const struct stat& st, const Place& source, const Place& target,
                     bool topLevel)
{
  // A regular file whose target name is free is written there at once: creating it
  // is the lookup that says the name is free.
  if (S_ISREG(st.st_mode) && !node.IsPathOnly()) {
    BFile out;
    status_t made = CreatePrivate(&out, target.dir, target.name, FinalMode(st, target));
    if (made != B_FILE_EXISTS) {
      if (made != B_OK) {
        NoteFailure(-made);
        fOut->Say("Replix: %s cannot be created\n", target.Shown().c_str());
        return 1;
      }
      static const struct stat kNothing {
      };
      return WriteFile(node, st, source, Target{target, false, false, kNothing}, out, target.name);
    }
  }

  // What stands at the target: present sees a link itself (own), exists sees what stat
  // sees (existing).
  struct stat own;
  int at = DirFd(target.dir);
  bool present = fstatat(at, target.name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0;
  struct stat existing = own;
  bool exists = present;
  bool linked = present && S_ISLNK(own.st_mode);
  if (linked)
    exists = fstatat(at, target.name.c_str(), &existing, 0) == 0;

  if (S_ISDIR(st.st_mode) && fOptions.recursive) {
    // Whoever made the link, a folder of the copy is never written through one: at the
    // top as inside the tree.
    if (linked) {
      fOut->Say("Replix: %s is not a directory\n", target.Shown().c_str());
      return 1;
    }
    return CopyDirectory(node, st, source, target, exists, existing, topLevel);
  }

  // The entry onto its own name (a link onto itself with -d), or onto the file it is or
  // leads to. A link kept as a link must not take the place of the file it leads to.
  if ((present && SameNode(st, own)) ||
      (exists &&
       (SameNode(st, existing) || (S_ISLNK(st.st_mode) && fOptions.linkAsLink && !linked &&
                                   LeadsTo(DirFd(source.dir), source.name, existing))))) {
    fOut->Say("Replix: cannot copy %s to itself\n", source.Shown().c_str());
    return 1;
  }
  // A directory standing at the target is removed with its tree, or moved away with -b:
  // never when the source lies inside it.
  if (present && S_ISDIR(own.st_mode) && !S_ISDIR(st.st_mode) && Holds(own, source)) {
    fOut->Say("Replix: cannot copy %s onto a directory that holds it, %s\n", source.Shown().c_str(),
              target.Shown().c_str());
    return 1;
  }
  if (exists && fOptions.update) {
    // What is compared is what would be copied: without -d, the file a link leads to.
    struct stat copied;
    const struct stat* from = &st;
    if (S_ISLNK(st.st_mode) && !fOptions.linkAsLink &&
        fstatat(DirFd(source.dir), source.name.c_str(), &copied, 0) == 0)
      from = &copied;
    if (!Later(from->st_mtim, existing.st_mtim)) {
      if (fOptions.verbose)
        fOut->Say("%s is not newer,\n so %s is not replaced\n", source.Shown().c_str(),
                  target.Shown().c_str());
      return 0;
    }
  }
  if (S_ISDIR(st.st_mode)) {
    fOut->Say("Replix: %s: omitting directory\n", source.Shown().c_str());
    return 1;
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
    return 0;

  Target where{target, present, exists, existing, linked};
  if (S_ISLNK(st.st_mode)) {
    if (fOptions.linkAsLink)
      return CopyLink(node, st, source, where);
    std::string text;
    if (fOptions.verbose && ReadLink(node, &text))
      fOut->Say("Traverse %s\n", QuotedName(text).c_str());
  }
  return CopyFile(node, st, source, where);
}

int Copier::CopyLink(BNode& node, const struct stat& st, const Place& source, const Target& where)
{
  const Place& target = where.place;
  std::string text;
  if (!ReadLink(node, &text)) {
    fOut->Say("Replix: cannot read the link %s\n", source.Shown().c_str());
    return 1;
  }
  int at = DirFd(target.dir);
  // Whatever stands at the name (a link leading nowhere or to itself too) is replaced by
  // a rename of the new link, made beside it.
  std::string fresh = target.name;
  int made = -1;
  if (!where.present) {
    made = symlinkat(text.c_str(), at, fresh.c_str());
  } else {
    for (unsigned attempt = 0; attempt < kTemporaryAttempts; attempt++) {
      fresh = TemporaryName(attempt);
      InterruptCleanup::Deferred deferred;
      made = symlinkat(text.c_str(), at, fresh.c_str());
      if (made == 0)
        InterruptCleanup::Watch(at, fresh.c_str());
      if (made == 0 || errno != EEXIST)
        break;
    }
  }
  if (made != 0) {
    NoteFailure(errno);
    fOut->Say("Replix: making a symlink %s at %s failed\n", QuotedName(text).c_str(),
              target.Shown().c_str());
    return 1;
  }
  bool timed = true;
  if (fOptions.preserve) {
    BNode link(target.dir, fresh.c_str());
    timed = preserveTime(st, &link);
  }
  int replaced = where.present ? ReplaceTarget(target, fresh) : 0;
  InterruptCleanup::Forget();
  if (replaced != 0)
    return 1;
  if (fOptions.verbose)
    fOut->Say("Symlink %s -> %s created\n", target.Shown().c_str(), QuotedName(text).c_str());
  if (!timed) {
    fOut->Say("Replix: cannot set times of %s\n", target.Shown().c_str());
    return 1;
  }
  return 0;
}

int Copier::CopyFile(BNode& node, const struct stat& st, const Place& source, const Target& where)
{
  const Place& target = where.place;
  // A regular file is read through the node already open; a link is followed here.
  BFile opened;
  BNode* reading = &node;
  struct stat from = st;
  if (!S_ISREG(st.st_mode) || node.IsPathOnly()) {
    // Only a regular file is read as data: a pipe may never end, nor may a device, and
    // opening a device can act on it. What the link leads to is looked at first, and
    // what was opened (without blocking) is checked again through its descriptor.
    struct stat led;
    if (fstatat(DirFd(source.dir), source.name.c_str(), &led, 0) == 0 && !S_ISREG(led.st_mode) &&
        !S_ISDIR(led.st_mode)) {
      fOut->Say("Replix: %s is not a regular file\n", source.Shown().c_str());
      return 1;
    }
    status_t status = source.dir != nullptr
                          ? opened.SetTo(source.dir, source.name.c_str(), B_READ_ONLY)
                          : opened.SetTo(source.name.c_str(), B_READ_ONLY);
    if (status != B_OK || opened.GetStat(&from) != B_OK) {
      fOut->Say("Replix: cannot open %s\n", source.Shown().c_str());
      return 1;
    }
    if (!S_ISREG(from.st_mode)) {
      fOut->Say("Replix: %s is not a regular file\n", source.Shown().c_str());
      return 1;
    }
    reading = &opened;
    // Through a link, the file may be the target itself.
    if (where.exists && SameNode(from, where.existing)) {
      fOut->Say("Replix: cannot copy %s to itself\n", source.Shown().c_str());
      return 1;
    }
  }

  BFile out;
  std::string fresh = target.name;
  status_t created = B_FILE_EXISTS;
  const mode_t mode = FinalMode(from, target);
  if (!where.present) {
    created = CreatePrivate(&out, target.dir, fresh, mode);
  } else {
    // Whatever stands there, a link leading nowhere too, is replaced by a rename.
    for (unsigned attempt = 0; attempt < kTemporaryAttempts && created == B_FILE_EXISTS;
         attempt++) {
      fresh = TemporaryName(attempt);
      created = CreatePrivate(&out, target.dir, fresh, mode);
    }
  }
  // A folder that refuses new names (a copy of a read-only folder) may still let its
  // file be written where it stands: then it is, with no atomic replace possible.
  bool inPlace = false;
  if (created == B_PERMISSION_DENIED && where.exists && !fOptions.backup) {
    switch (OpenInPlace(where, from, &out)) {
    case InPlace::kOpened:
      inPlace = true;
      created = B_OK;
      break;
    case InPlace::kMoreOpen:
      fOut->Say("Replix: %s is not written in place, as it is more open than its source\n",
                target.Shown().c_str());
      return 1;
    case InPlace::kNotPossible:
      break;
    }
  }
  if (created != B_OK) {
    NoteFailure(-created);
    fOut->Say("Replix: %s cannot be created\n", target.Shown().c_str());
    return 1;
  }
  return WriteFile(*reading, from, source, where, out, fresh, inPlace);
}

Copier::InPlace Copier::OpenInPlace(const Target& where, const struct stat& from, BFile* out)
{
  // Only a regular file standing there itself, never one a link leads to.
  if (where.link || !S_ISREG(where.existing.st_mode))
    return InPlace::kNotPossible;
  // Whoever has the old file open reads the new bytes as they arrive, whatever its mode
  // becomes: only a file that grants no more than the copy may is written in place.
  if ((where.existing.st_mode & 0777 & ~FinalMode(from, where.place)) != 0)
    return InPlace::kMoreOpen;
  status_t status = out->SetTo(where.place.dir, where.place.name.c_str(), B_WRITE_ONLY);
  struct stat opened {};
  if (status == B_OK && (out->GetStat(&opened) != B_OK || !S_ISREG(opened.st_mode) ||
                         !SameNode(opened, where.existing)))
    status = B_NOT_ALLOWED;
  if (status == B_OK && (opened.st_mode & 0777 & ~FinalMode(from, where.place)) != 0) {
    out->Unset();
    return InPlace::kMoreOpen;
  }
  if (status == B_OK)
    status = out->SetSize(0);
  if (status != B_OK) {
    out->Unset();
    return InPlace::kNotPossible;
  }
  return InPlace::kOpened;
}

int Copier::WriteFile(BNode& reading, const struct stat& from, const Place& source,
                      const Target& where, BFile& out, const std::string& fresh, bool inPlace)
{
  const Place& target = where.place;
  reading.Lock();
  out.Lock();
  int failed = 0;
  // Attributes that could not be read fail the copy but do not undo it: the data and
  // every other attribute are there.
  int incomplete = 0;
  switch (fData.Copy(reading.Descriptor(), from, out.Descriptor())) {
  case DataCopier::kCopied:
    break;
  case DataCopier::kReadError:
    fOut->Say("Replix: %s read error\n", source.Shown().c_str());
    failed = 1;
    break;
  case DataCopier::kWriteError:
    NoteFailure(fData.LastError());
    fOut->Say("Replix: %s write error\n", target.Shown().c_str());
    failed = 1;
    break;
  }
  if (!failed) {
    switch (fAttributes.Copy(reading, out, !inPlace)) {
    case AttributeCopier::kCopied:
      break;
    case AttributeCopier::kUnreadable:
      for (const std::string& name : fAttributes.Unreadable())
        fOut->Say("cannot read attribute '%s' of %s\n", QuotedName(name).c_str(),
                  source.Shown().c_str());
      incomplete = 1;
      break;
    case AttributeCopier::kOutOfMemory:
      fOut->Say("Replix: out of memory\n");
      failed = 1;
      break;
    case AttributeCopier::kReadError:
      if (fAttributes.FailedName().empty())
        fOut->Say("Replix: cannot list the attributes of %s: %s\n", source.Shown().c_str(),
                  status_text(fAttributes.FailedStatus()));
      else
        fOut->Say("cannot read attribute '%s' of %s\n",
                  QuotedName(fAttributes.FailedName()).c_str(), source.Shown().c_str());
      failed = 1;
      break;
    case AttributeCopier::kWriteError:
      NoteFailure(-fAttributes.FailedStatus());
      fOut->Say(" write attribute '%s' of %s failed: %s\n",
                QuotedName(fAttributes.FailedName()).c_str(), target.Shown().c_str(),
                WriteFailure(fAttributes.FailedStatus()).c_str());
      failed = 1;
      break;
    }
  }
  mode_t finalMode = FinalMode(from, target);
  bool timed = failed || !fOptions.preserve || preserveTime(from, &out);
  // With -p the source's access list comes along; a file that started with its folder's
  // default list, or one written in place, loses that list when the source has none.
  bool listed = false;
  if (!failed && fOptions.preserve &&
      (fAttributes.HasAccessList() || target.listAllows != kByUmask || inPlace)) {
    std::string access = fAttributes.HasAccessList()
                             ? access_lists::Read(reading.Descriptor(), access_lists::kAccess)
                             : std::string();
    status_t set = access_lists::Apply(out.Descriptor(), access_lists::kAccess, access);
    listed = true;
    if (set != B_OK) {
      fOut->Say("Replix: cannot set the access control list of %s: %s\n", target.Shown().c_str(),
                status_text(set));
      incomplete = 1;
      // Without its list, the mode's group bits (the list's mask) could open the copy to
      // its whole group: they keep only what the owning group may do.
      finalMode &= ~S_IRWXG | access_lists::OwningGroupBits(access);
    }
  }
  // Complete: the copy may now be as open as its source allows. A new file has its
  // owner's bits already (create_private); one written in place has whatever it had.
  mode_t now = finalMode & 0600;
  struct stat written;
  if (inPlace || listed)
    now = out.GetStat(&written) == B_OK ? written.st_mode & 0777 : ~finalMode & 0777;
  if (!failed && now != finalMode && fchmod(out.Descriptor(), finalMode) != 0) {
    // Only the mode is missing: a file written in place keeps its data.
    fOut->Say("Replix: cannot set the permissions of %s\n", target.Shown().c_str());
    failed = 1;
  }
  // Closing the descriptors releases both locks.
  if (status_t closed = out.Close(); closed != B_OK && !failed) {
    NoteFailure(-closed);
    fOut->Say("Replix: %s write error\n", target.Shown().c_str());
    failed = 1;
  }
  if (failed) {
    // A target written in place stays, for what it is worth: it is the only copy.
    if (!inPlace)
      unlinkat(DirFd(target.dir), fresh.c_str(), 0);
    InterruptCleanup::Forget();
    return 1;
  }
  int replaced = where.present && !inPlace ? ReplaceTarget(target, fresh) : 0;
  InterruptCleanup::Forget();
  if (replaced != 0)
    return 1;
  if (fOptions.verbose)
    fOut->Say("%s -> %s\n", source.Shown().c_str(), target.Shown().c_str());
  if (!timed) {
    fOut->Say("Replix: cannot set times of %s\n", target.Shown().c_str());
    return 1;
  }
  return incomplete;
}

int Copier::ReplaceTarget(const Place& target, const std::string& fresh)
{
  int at = DirFd(target.dir);
  const char* name = target.name.c_str();
  std::string backupName = target.name + ".bak";
  std::string backupShown = QuotedName(target.shown->Text() + ".bak");
  bool removed = false;
  // Values the entry that the rename drops (the old target, or with -b an older backup)
  // kept in the folder's attribute store are tidied away after it.
  bool dropsStored = false;
  {
    BNode dropped(target.dir, fOptions.backup ? backupName.c_str() : name);
    dropsStored = refers_to_attribute_store(dropped);
  }
  if (fOptions.backup) {
    if (renameat(at, name, at, backupName.c_str()) != 0) {
      fOut->Say("Replix: renaming from %s to %s failed\n", target.Shown().c_str(),
                backupShown.c_str());
      unlinkat(at, fresh.c_str(), 0);
      return 1;
    }
    if (fOptions.verbose)
      fOut->Say("%s is backed up\n", target.Shown().c_str());
  } else {
    // A file or link is replaced by the rename itself; a directory must go first.
    struct stat here;
    if (fstatat(at, name, &here, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(here.st_mode)) {
      if (TreeRemover::Remove(target.dir, name) != B_OK) {
        fOut->Say("Replix: %s cannot be removed\n", target.Shown().c_str());
        unlinkat(at, fresh.c_str(), 0);
        return 1;
      }
      removed = true;
      if (fOptions.verbose)
        fOut->Say("%s is removed\n", target.Shown().c_str());
    }
  }
  if (renameat(at, fresh.c_str(), at, name) != 0) {
    NoteFailure(errno);
    unlinkat(at, fresh.c_str(), 0);
    if (fOptions.backup)
      renameat(at, backupName.c_str(), at, name);
    fOut->Say("Replix: %s cannot be created\n", target.Shown().c_str());
    return 1;
  }
  if (!fOptions.backup && !removed && fOptions.verbose)
    fOut->Say("%s is removed\n", target.Shown().c_str());
  // A worker leaves that to the end of the folder (TreeWalk.cpp): a collection looks at
  // every entry of the folder, which other workers may be renaming meanwhile.
  if (dropsStored && target.dir != nullptr && !fWorker)
    collect_attribute_store(*target.dir);
  return 0;
}

bool Copier::IntoItself(const struct stat& source, const Place& target, bool exists,
                        const struct stat& existing) const
{
  if (exists && SameNode(source, existing))
    return true;
  // Climb from the directory that is or will hold the copy up to the root.
  int at = DirFd(target.dir);
  int fd = exists && S_ISDIR(existing.st_mode)
               ? openat(at, target.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)
               : openat(at, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  return ClimbsTo(fd, source);
}

bool Copier::Holds(const struct stat& dir, const Place& source) const
{
  int fd;
  if (source.dir != nullptr) {
    fd = openat(source.dir->Descriptor(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  } else {
    std::string folder;
    std::string name;
    SplitDestination(source.name.c_str(), &folder, &name);
    fd = openat(AT_FDCWD, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  return ClimbsTo(fd, dir);
}

mode_t Copier::FinalMode(const struct stat& source, const Place& target) const
{
  // Never more open than the source, so a private file stays private. In a folder with a
  // default access list, as the kernel makes new files there; with -p the source's own
  // list comes instead.
  mode_t bits = source.st_mode & 0777;
  if (target.listAllows != kByUmask && !fOptions.preserve)
    return bits & target.listAllows;
  return bits & ~fUmask;
}

void Copier::NoteFailure(int error)
{
  if (error == ENOSPC || error == EDQUOT)
    fOutOfRoom = true;
}

bool Copier::preserveTime(const struct stat& from, BNode* to)
{
  // Linux keeps no settable creation time: that call changes nothing. The times are the
  // ones read before the data, so the copy's own reading does not show in them.
  to->SetCreationTime(from.st_ctime);
  return to->SetAccessAndModificationTimes(from.st_atim, from.st_mtim) == B_OK;
}
