// Copies every extended attribute of a regular file byte for byte: the typed ones
// (stored as "user.be.<name>") and those other programs set alike. Attributes of the
// security and trusted namespaces are copied where the process may; a refusal there is
// no failure. The system namespace (access control lists and what the kernel makes up)
// is left alone, as the file's permission bits are.
//
// A typed attribute whose value lives in its folder's attribute store (the extended
// attribute holds only a reference to it there) is copied through the storage kit
// instead: its value is read from the source's store and written to the target, which
// keeps it inline or in the store of the target's own folder.
#pragma once

#include <string>
#include <vector>

class BNode;

class AttributeCopier {
public:
  enum Result { kCopied, kOutOfMemory, kReadError, kWriteError };

  Result Copy(const BNode& from, BNode& to);

  // The attribute a failure concerns, as messages name it: the typed name for a typed
  // attribute, the whole extended attribute name for any other.
  const std::string& FailedName() const { return fFailedName; }

private:
  Result Fail(Result result, const std::string& xattrName);
  Result CopyStored(const BNode& from, BNode& to, const std::string& typedName);

  std::vector<std::string> fNames;
  std::vector<unsigned char> fValue;
  std::vector<char> fStored;
  std::string fFailedName;
};
