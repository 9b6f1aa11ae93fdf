// The on-disk form of a typed attribute: the extended attribute "user.be.<name>" whose
// value is the 4-byte type code, most significant byte first, followed by the bytes.
// Extended attributes without that prefix belong to other programs; the typed calls
// neither list nor touch them.
#pragma once

#include <string>

#include <SupportDefs.h>

namespace attr_codec {

inline constexpr char kPrefix[] = "user.be.";
inline constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
inline constexpr size_t kHeaderSize = 4;

// The extended attribute name for a typed attribute name; empty for an empty name.
std::string XattrName(const char* name);

// True, with the typed name, when an extended attribute name carries the prefix.
bool TypedName(const char* xattrName, std::string* name);

void PutType(type_code type, unsigned char header[kHeaderSize]);
type_code GetType(const unsigned char header[kHeaderSize]);

} // namespace attr_codec
