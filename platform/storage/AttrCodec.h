// The on-disk form of a typed attribute: the extended attribute "user.be.<name>" whose
// value is the 4-byte type code, most significant byte first, followed by the bytes.
// Extended attributes without that prefix belong to other programs; the typed calls
// neither list nor touch them.
//
// A value the file system has no room for lives in a companion file of the folder's
// attribute store (AttributeStore.h); the extended attribute then holds the type code
// and a reference: a marker no value the kit stores inline starts with, the companion's
// 128-bit id and the value's size. docs/formats.md gives both layouts.
#pragma once

#include <array>
#include <string>

#include <SupportDefs.h>

namespace attr_codec {

inline constexpr char kPrefix[] = "user.be.";
inline constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
inline constexpr size_t kHeaderSize = 4;

// The largest value a typed attribute may hold, inline or in the store.
inline constexpr size_t kMaxValueSize = size_t(64) << 20;

using AttrId = std::array<unsigned char, 16>;

struct Reference {
  AttrId id{};
  uint64 size = 0;
};

inline constexpr unsigned char kReferenceMarker[8] = {0x00, 'P', 'N', 'A', 'R', 'E', 'F', 0xFF};
// The bytes after the type code: marker, id and the size, big-endian.
inline constexpr size_t kReferenceSize = 8 + 16 + 8;

// The extended attribute name for a typed attribute name; empty for an empty name.
std::string XattrName(const char* name);

// True, with the typed name, when an extended attribute name carries the prefix.
bool TypedName(const char* xattrName, std::string* name);

void PutType(type_code type, unsigned char header[kHeaderSize]);
type_code GetType(const unsigned char header[kHeaderSize]);

// True when bytes (a typed value without its type code) have the form of a reference.
bool IsReference(const unsigned char* bytes, size_t size);
// Reads a reference from bytes of that form.
Reference GetReference(const unsigned char* bytes);
void PutReference(const Reference& reference, unsigned char bytes[kReferenceSize]);

// The whole extended attribute value (type code included) is a reference, and which.
bool DecodeReference(const unsigned char* value, size_t size, Reference* reference);

void PutUint64(uint64 value, unsigned char bytes[8]);
uint64 GetUint64(const unsigned char bytes[8]);

// The id as 32 lower-case hex digits (the companion's file name), and back.
std::string IdText(const AttrId& id);
bool ParseIdText(const char* text, AttrId* id);

} // namespace attr_codec
