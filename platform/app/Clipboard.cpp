/*
 * Gives each clipboard object a private working copy of content shared by name. The outermost Lock
 * takes the shared mutex, reads the desktop's clipboard where one stands behind the name, and
 * copies the result into fData; Clear and the caller edit that copy, Commit publishes it and the
 * last Unlock discards it. The mutex stays held from Lock to Unlock, so other threads that lock a
 * clipboard of that name wait.
 */
#include "Clipboard.h"

#include <map>
#include <mutex>

#include "ClipboardBackend.h"

BClipboard* be_clipboard = nullptr;

namespace {
ClipboardBackend* sBackend = nullptr;

// The desktop's clipboard that clipboards of a name stand for; false for the
// program's own.
bool desktop_side(const std::string& name, ClipboardBackend::Which* which)
{
  if (name == "system")
    *which = ClipboardBackend::kClipboard;
  else if (name == "primary")
    *which = ClipboardBackend::kSelection;
  else
    return false;
  return sBackend != nullptr;
}
} // namespace

void set_clipboard_backend(ClipboardBackend* backend)
{
  sBackend = backend;
}

ClipboardBackend* clipboard_backend()
{
  return sBackend;
}

// What all clipboards of one name share.
struct BClipboard::Shared {
  std::recursive_mutex lock;
  BMessage data;
  uint32 count = 0;
};

BClipboard::BClipboard(const char* name, bool)
    : fName(name != nullptr ? name : "system"), fShared(nullptr)
{
  static std::mutex registryLock;
  static std::map<std::string, std::weak_ptr<Shared>> registry;
  std::lock_guard<std::mutex> guard(registryLock);
  // The registry holds weak references: once the last clipboard of a name is gone, the next one
  // starts with empty data and count 0.
  std::shared_ptr<Shared> shared = registry[fName].lock();
  if (!shared) {
    shared = std::make_shared<Shared>();
    registry[fName] = shared;
  }
  fShared = shared;
}

BClipboard::~BClipboard()
{
  while (fLocks > 0)
    Unlock();
}

bool BClipboard::Lock()
{
  fShared->lock.lock();
  fLocks++;
  // A nested Lock must not refresh, or it would overwrite edits not yet committed.
  if (fLocks == 1) {
    ClipboardBackend::Which which;
    BMessage current;
    // Another program may have put something there since.
    if (desktop_side(fName, &which) && sBackend->Read(which, &current))
      fShared->data = current;
    fData = std::make_unique<BMessage>(fShared->data);
    fCount = fShared->count;
  }
  return true;
}

void BClipboard::Unlock()
{
  if (fLocks <= 0)
    return;
  fLocks--;
  if (fLocks == 0)
    fData.reset();
  fShared->lock.unlock();
}

bool BClipboard::IsLocked() const
{
  return fLocks > 0;
}

status_t BClipboard::Clear()
{
  if (fLocks == 0)
    return B_NOT_ALLOWED;
  fData->MakeEmpty();
  return B_OK;
}

status_t BClipboard::Commit()
{
  if (fLocks == 0)
    return B_NOT_ALLOWED;
  fShared->data = *fData;
  // A count of 4 becomes 5 here; content read from the desktop in Lock leaves it alone.
  fShared->count++;
  fCount = fShared->count;
  ClipboardBackend::Which which;
  if (desktop_side(fName, &which))
    sBackend->Write(which, *fData);
  return B_OK;
}

status_t BClipboard::Revert()
{
  if (fLocks == 0)
    return B_NOT_ALLOWED;
  *fData = fShared->data;
  return B_OK;
}

BMessage* BClipboard::Data() const
{
  return fData.get();
}

uint32 BClipboard::SystemCount() const
{
  std::lock_guard<std::recursive_mutex> guard(fShared->lock);
  return fShared->count;
}
