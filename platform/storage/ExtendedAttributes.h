// Whole-value reads and listings of a descriptor's extended attributes, sized to what
// the kernel reports and retried when a value grows between the two calls.
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

namespace xattr {

// Every extended attribute name of fd, in the order the kernel lists them.
status_t List(int fd, std::vector<std::string>* names);

// The whole value of one attribute; B_ENTRY_NOT_FOUND when it is missing.
status_t Read(int fd, const char* name, std::vector<unsigned char>* value);

// Creates or replaces one attribute.
status_t Write(int fd, const char* name, const void* value, size_t size);

} // namespace xattr
