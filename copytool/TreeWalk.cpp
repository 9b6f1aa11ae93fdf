// The walk through a directory tree: copyDirectory makes or checks a folder of the copy
// and hands its contents to recursiveCopy, which reads the source folder in batches and
// gives each entry to copyEntryAt, depth first, in the order the folder lists them.
//
// In one thread (the walk a test may choose) every entry is copied where it is met. With
// workers (WorkerPool.h) the walk itself stays in one thread and does everything that
// decides the shape of the copy: it opens and looks at every entry, makes and opens every
// folder (so a folder exists before any of its entries is written), and recurses into
// it. An entry that is no folder, opened and looked at, goes to the work queue
// (WorkQueue.h) with its two folders held open, and the first free worker copies it
// exactly as the one thread would have: the same checks of the target (-u, -b, -f, a
// copy onto itself), the same private creation and the same messages, which the queue
// keeps until every job before it has been told. A folder's finishing (tidying its
// attribute store, giving back its mode, setting its times) is a step in the queue: it
// runs when its turn comes, so after its last entry, and before anything that follows
// it in the walk is told. A worker that replaces a file leaves the tidying of its
// folder's attribute store to that step too: a tidying reads every entry of the folder,
// which other workers may be renaming meanwhile. Each worker's file is watched for an
// interruption on its own (InterruptCleanup.h). Once the disk's room may no longer hold
// what is handed out (WorkQueue.h), the walk lets the queue empty before each entry and
// copies it itself. The output, the exit status and the tree are those of the walk in
// one thread.
//
// Two entries of one folder touch one target only with -b: "x" moves an older "x" to
// "x.bak", which is also the target of an entry "x.bak". Before either of such a pair is
// handed out, everything handed out before it ends, so they keep the walk's order.
//
// The queue is bounded (jobs and bytes), so a walk far ahead of the copies waits, and
// nothing holds a list of the tree: memory stays within a few MiB however wide the tree
// is. Each level of its depth holds its two folders, its entry buffer and its own name,
// as in one thread.
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include <CollectAttributeStore.h>

#include "copytool/AccessLists.h"
#include "copytool/Copier.h"
#include "copytool/CopierSupport.h"
#include "copytool/StoreFolders.h"

using copier_support::DirFd;

namespace {

// How many names of one folder -b remembers before it lets the queue empty instead.
constexpr size_t kRememberedNames = 4096;

// True when name and one of the names handed out share a target with -b.
bool SharesBackup(const std::unordered_set<std::string>& handedOut, const std::string& name)
{
  static const std::string kSuffix = ".bak";
  if (handedOut.count(name + kSuffix) != 0)
    return true;
  return name.size() > kSuffix.size() &&
         name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
         handedOut.count(name.substr(0, name.size() - kSuffix.size())) != 0;
}

} // namespace

int Copier::Then(WorkQueue::Step step)
{
  if (fQueue == nullptr)
    return step(*fOut);
  fQueue->PushStep(std::move(step));
  return 0;
}

int Copier::CopyDirectory(BNode& node, const struct stat& st, const Place& source,
                          const Place& target, bool exists, const struct stat& existing,
                          bool topLevel)
{
  if (topLevel && IntoItself(st, target, exists, existing)) {
    fOut->Say("Replix: cannot copy a directory, %s, into itself, %s\n", source.Shown().c_str(),
              target.Shown().c_str());
    return 1;
  }
  int at = DirFd(target.dir);
  mode_t mode = st.st_mode & 07777;
  bool created = false;
  int result = 0;
  if (!exists) {
    // Made writable for its owner while it is filled; its own mode is given back after.
    int made = mkdirat(at, target.name.c_str(), mode | S_IRWXU);
    // Copies made meanwhile may have taken the room: once they have ended, and from now
    // on one entry after the other, it is tried again as the walk in one thread would.
    if (made != 0 && (errno == ENOSPC || errno == EDQUOT) && fQueue != nullptr &&
        !fQueue->OneAtATime()) {
      fQueue->GoOneAtATime();
      result |= fQueue->Drain();
      made = mkdirat(at, target.name.c_str(), mode | S_IRWXU);
    }
    if (made != 0) {
      fOut->Say("Replix: cannot make directory %s\n", target.Shown().c_str());
      return 1 | result;
    }
    if (fQueue != nullptr)
      fQueue->NoteFolder();
    created = true;
    if (fOptions.verbose)
      fOut->Say("Directory %s is created\n", target.Shown().c_str());
  } else if (!S_ISDIR(existing.st_mode)) {
    fOut->Say("Replix: %s is not a directory\n", target.Shown().c_str());
    return 1;
  }

  // The folder itself, never one a link swapped in meanwhile leads to.
  auto into = std::make_shared<BDirectory>();
  {
    BNode made(target.dir, target.name.c_str());
    into->SetTo(&made);
  }
  if (into->InitCheck() != B_OK) {
    // A folder this user may not read is told as one, not as something else.
    struct stat here;
    if (fstatat(at, target.name.c_str(), &here, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(here.st_mode))
      fOut->Say("Replix: directory %s cannot open\n", target.Shown().c_str());
    else
      fOut->Say("Replix: %s is not a directory\n", target.Shown().c_str());
    return 1 | result;
  }

  // A new folder starts with its parent's default access list (so its entries are made
  // as in the parent); an existing one has its own.
  mode_t listAllows = kByUmask;
  if (created)
    listAllows = target.listAllows;
  else if (mode_t allows; access_lists::DefaultAllows(into->Descriptor(), &allows))
    listAllows = allows;
  // Made without -p in a folder with a default list: as the kernel makes it there.
  if (created && target.listAllows != kByUmask && !fOptions.preserve)
    mode &= target.listAllows | ~mode_t(0777);

  // With -p an existing folder of the copy takes the source's mode, as a new one does:
  // files private only through their folder stay private. One more open than that is
  // narrowed before anything is copied into it (its owner keeps the right to fill it).
  const mode_t finalMode = mode & ~fUmask;
  const bool remode = created || fOptions.preserve;
  if (!created && fOptions.preserve) {
    mode_t now = existing.st_mode & 07777;
    if ((now & 0777 & ~finalMode) != 0)
      fchmod(into->Descriptor(), (now & finalMode & ~S_IRWXU) | (now & S_IRWXU));
  }

  auto from = std::make_shared<BDirectory>();
  status_t opened = from->SetTo(&node);
  // The walk holds two descriptors per level (this folder and its copy), not three.
  node.Unset();
  // With -p the folder's access lists go along, set after its contents, as its mode.
  access_lists::Lists lists;
  if (opened != B_OK) {
    fOut->Say("Replix: directory %s cannot open\n", source.Shown().c_str());
    result = 1;
  } else {
    if (fOptions.preserve)
      lists = access_lists::ReadBoth(from->Descriptor());
    result |= recursiveCopy(from, source.shown, into, target.shown, listAllows);
  }
  from.reset();
  const bool preserve = fOptions.preserve;
  ShownPath::Ref shown = target.shown;
  result |= Then([this, into, remode, finalMode, preserve, st, shown,
                  lists = std::move(lists)](Report& report) {
    int failed = 0;
    mode_t wanted = finalMode;
    if (preserve) {
      status_t set = access_lists::Apply(into->Descriptor(), access_lists::kAccess, lists.access);
      if (set == B_OK)
        set = access_lists::Apply(into->Descriptor(), access_lists::kDefault, lists.defaults);
      if (set != B_OK) {
        report.Say("Replix: cannot set the access control list of %s: %s\n",
                   QuotedName(shown->Text()).c_str(), status_text(set));
        failed = 1;
        // Without its list, the mask in the group bits would open it to its whole group.
        if (!lists.access.empty())
          wanted &= ~S_IRWXG | access_lists::OwningGroupBits(lists.access);
      }
    }
    struct stat now;
    if ((remode || wanted != finalMode) && fstat(into->Descriptor(), &now) == 0 &&
        (now.st_mode & 07777) != wanted && fchmod(into->Descriptor(), wanted) != 0) {
      report.Say("Replix: cannot set the permissions of %s\n", QuotedName(shown->Text()).c_str());
      failed = 1;
    }
    if (preserve && !preserveTime(st, into.get())) {
      report.Say("Replix: cannot set times of %s\n", QuotedName(shown->Text()).c_str());
      failed = 1;
    }
    return failed;
  });
  return result;
}

int Copier::recursiveCopy(const Folder& dir, const ShownPath::Ref& sourceName, const Folder& target,
                          const ShownPath::Ref& targetName, mode_t listAllows)
{
  BDirectory& from = *dir;
  std::vector<char> buffer(4096);
  auto* records = reinterpret_cast<struct dirent*>(buffer.data());
  int result = 0;
  std::unordered_set<std::string> handedOut;
  from.Rewind();
  int32 count;
  while ((count = from.GetNextDirents(records, buffer.size(), INT32_MAX)) > 0) {
    const char* at = buffer.data();
    for (int32 i = 0; i < count; i++) {
      const auto* record = reinterpret_cast<const struct dirent*>(at);
      at += record->d_reclen;
      const char* name = record->d_name;
      if (record->d_ino == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        continue;
      // The values of a store arrive with the entries that refer to them.
      if (store_folders::IsStore(from.Descriptor(), record))
        continue;
      // Entries are named relative to open folders, so only a name of its own can be
      // too long, never the path it makes.
      if (std::strlen(name) > NAME_MAX) {
        fOut->Say("Replix: %s/%s Name too long\n", QuotedName(sourceName->Text()).c_str(),
                  QuotedName(name).c_str());
        result = 1;
        continue;
      }
      if (fQueue != nullptr && fOptions.backup) {
        if (handedOut.size() >= kRememberedNames || SharesBackup(handedOut, name)) {
          result |= fQueue->Drain();
          handedOut.clear();
        }
        handedOut.insert(name);
      }
      result |= CopyEntryAt(dir, record, sourceName, target, targetName, listAllows);
    }
  }
  if (count < 0) {
    fOut->Say("Replix: directory %s cannot open\n", QuotedName(sourceName->Text()).c_str());
    result = 1;
  }
  // Replaced entries and older copies may have left values nothing refers to any more.
  result |= Then([target](Report&) {
    if (store_folders::HoldsOwnStore(target->Descriptor()))
      collect_attribute_store(*target);
    return 0;
  });
  return result;
}

int Copier::CopyEntryAt(const Folder& from, const struct dirent* record,
                        const ShownPath::Ref& sourceName, const Folder& into,
                        const ShownPath::Ref& targetName, mode_t listAllows)
{
  const char* name = record->d_name;
  Place source{from.get(), name, ShownPath::In(sourceName, name)};
  auto node = std::make_unique<BNode>();
  node->SetTo(from.get(), record);
  if (node->InitCheck() != B_OK) {
    fOut->Say("Replix: cannot open %s\n", source.Shown().c_str());
    return 1;
  }
  struct stat st;
  if (node->GetStat(&st) != B_OK) {
    fOut->Say("Replix: cannot get stat of %s\n", source.Shown().c_str());
    return 1;
  }
  Place target{into.get(), name, ShownPath::In(targetName, name), listAllows};
  // Once the disk is (nearly) full, every entry is copied after all before it have ended,
  // by the walk itself.
  int result = 0;
  bool alone = fQueue != nullptr && fQueue->OneAtATime();
  if (alone)
    result = fQueue->Drain();
  if (fQueue == nullptr || alone || S_ISDIR(st.st_mode))
    return result | CopyNode(*node, st, source, target, false);
  fQueue->PushCopy(WorkQueue::FileCopy{std::move(node), st, from, into, std::move(source.name),
                                       std::move(source.shown), std::move(target.shown),
                                       listAllows});
  return 0;
}
