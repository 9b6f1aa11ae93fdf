// Copies every extended attribute of a regular file byte for byte: the typed ones
// (stored as "user.be.<name>") and those other programs set alike. Attributes of the
// security and trusted namespaces are copied where the process may; a refusal there is
// no failure. The system namespace (access control lists and what the kernel makes up)
// is left alone, as the file's permission bits are.
//
// Typed attributes are copied through the storage kit's typed calls, so that a value the
// target's file system has no room for spills into the store of the target's folder,
// whether the source held it inline or in a store of its own (there the extended
// attribute holds only a reference, which means nothing beside another folder's store).
//
// An attribute that cannot be read (a reference whose value is gone, say) does not stop
// the copy: every other attribute is copied, and the unreadable ones are named.
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

class BNode;

class AttributeCopier {
public:
  // kUnreadable: every readable attribute was copied, Unreadable() names the others.
  // The other failures leave the target's attributes incomplete.
  enum Result { kCopied, kUnreadable, kOutOfMemory, kReadError, kWriteError };

  // fresh: to is a file this copy made, which holds no attributes yet.
  Result Copy(const BNode& from, BNode& to, bool fresh);

  // The attribute a failure concerns, as messages name it: the typed name for a typed
  // attribute, the whole extended attribute name for any other.
  const std::string& FailedName() const { return fFailedName; }
  // Why it failed; kReadError with an empty name: the attributes could not be listed.
  status_t FailedStatus() const { return fFailedStatus; }
  // True when the last copy's source has an access control list (AccessLists.h), which
  // this copier leaves alone with the rest of the system namespace.
  bool HasAccessList() const { return fAccessList; }
  // The attributes of the last copy that could not be read, named the same way.
  const std::vector<std::string>& Unreadable() const { return fUnreadable; }

private:
  enum Step { kDone, kNotRead, kNotWritten };

  Result Fail(Result result, const std::string& xattrName, status_t status);
  static std::string ShownName(const std::string& xattrName);
  // Writes a typed value (type code and bytes, as stored inline) through the kit.
  Step CopyTyped(BNode& to, const std::string& xattrName, const std::string& typedName, bool fresh);
  Step CopyStored(const BNode& from, BNode& to, const std::string& typedName);

  std::vector<std::string> fNames;
  std::vector<unsigned char> fValue;
  std::vector<char> fStored;
  std::string fFailedName;
  status_t fFailedStatus = B_OK;
  status_t fWriteStatus = B_OK; // the last refused write
  std::vector<std::string> fUnreadable;
  bool fAccessList = false;
};
