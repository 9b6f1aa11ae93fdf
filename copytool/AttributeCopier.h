// Copies every extended attribute of a regular file byte for byte: the typed ones
// (stored as "user.be.<name>") and those other programs set alike. Attributes of the
// security and trusted namespaces are copied where the process may; a refusal there is
// no failure. The system namespace (access control lists and what the kernel makes up)
// is left alone, as the file's permission bits are.
#pragma once

#include <string>
#include <vector>

class AttributeCopier {
public:
  enum Result { kCopied, kOutOfMemory, kReadError, kWriteError };

  Result Copy(int from, int to);

  // The attribute a failure concerns, as messages name it: the typed name for a typed
  // attribute, the whole extended attribute name for any other.
  const std::string& FailedName() const { return fFailedName; }

private:
  Result Fail(Result result, const std::string& xattrName);

  std::vector<std::string> fNames;
  std::vector<unsigned char> fValue;
  std::string fFailedName;
};
