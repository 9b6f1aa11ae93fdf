/*
 * Translates attribute names, type codes, ids and references to and from the bytes or text that
 * stand for them. The functions keep no state and do no I/O. DecodeReference checks length and
 * marker before it lets GetReference read. Numbers are written byte by byte, so the layout does
 * not depend on the machine's byte order.
 */
#include "AttrCodec.h"

#include <cstring>

namespace attr_codec {

std::string XattrName(const char* name)
{
  if (name == nullptr || name[0] == '\0')
    return {};
  return std::string(kPrefix) + name;
}

bool TypedName(const char* xattrName, std::string* name)
{
  // A bare prefix is no typed name, which matches XattrName giving nothing for an empty one.
  if (std::strncmp(xattrName, kPrefix, kPrefixLength) != 0 || xattrName[kPrefixLength] == '\0')
    return false;
  if (name != nullptr)
    *name = xattrName + kPrefixLength;
  return true;
}

void PutType(type_code type, unsigned char header[kHeaderSize])
{
  header[0] = static_cast<unsigned char>(type >> 24);
  header[1] = static_cast<unsigned char>(type >> 16);
  header[2] = static_cast<unsigned char>(type >> 8);
  header[3] = static_cast<unsigned char>(type);
}

type_code GetType(const unsigned char header[kHeaderSize])
{
  // Widened before the shift: a byte promoted to int would overflow at 24 bits from 0x80 up.
  return (type_code(header[0]) << 24) | (type_code(header[1]) << 16) | (type_code(header[2]) << 8) |
         type_code(header[3]);
}

void PutUint64(uint64 value, unsigned char bytes[8])
{
  for (int i = 7; i >= 0; i--) {
    bytes[i] = static_cast<unsigned char>(value);
    value >>= 8;
  }
}

uint64 GetUint64(const unsigned char bytes[8])
{
  uint64 value = 0;
  for (int i = 0; i < 8; i++)
    value = (value << 8) | bytes[i];
  return value;
}

bool IsReference(const unsigned char* bytes, size_t size)
{
  return size == kReferenceSize &&
         std::memcmp(bytes, kReferenceMarker, sizeof kReferenceMarker) == 0;
}

Reference GetReference(const unsigned char* bytes)
{
  // Reads 32 bytes unchecked, with the id at 8 and the size at 24; the caller must have tested
  // IsReference.
  Reference reference;
  std::memcpy(reference.id.data(), bytes + sizeof kReferenceMarker, reference.id.size());
  reference.size = GetUint64(bytes + sizeof kReferenceMarker + reference.id.size());
  return reference;
}

void PutReference(const Reference& reference, unsigned char bytes[kReferenceSize])
{
  std::memcpy(bytes, kReferenceMarker, sizeof kReferenceMarker);
  std::memcpy(bytes + sizeof kReferenceMarker, reference.id.data(), reference.id.size());
  PutUint64(reference.size, bytes + sizeof kReferenceMarker + reference.id.size());
}

bool DecodeReference(const unsigned char* value, size_t size, Reference* reference)
{
  // The length test comes first, since size - kHeaderSize would wrap round for a shorter value. A
  // whole reference is 4 + 32 = 36 bytes.
  if (size < kHeaderSize || !IsReference(value + kHeaderSize, size - kHeaderSize))
    return false;
  if (reference != nullptr)
    *reference = GetReference(value + kHeaderSize);
  return true;
}

std::string IdText(const AttrId& id)
{
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(id.size() * 2);
  for (unsigned char byte : id) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

// Takes exactly 32 digits and no capitals; "3f" gives 3 * 16 + 15 = 63. On a bad digit the bytes
// before it have already been written to id.
bool ParseIdText(const char* text, AttrId* id)
{
  auto digit = [](char c) {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    return -1;
  };
  if (std::strlen(text) != id->size() * 2)
    return false;
  for (size_t i = 0; i < id->size(); i++) {
    int high = digit(text[2 * i]);
    int low = digit(text[2 * i + 1]);
    if (high < 0 || low < 0)
      return false;
    (*id)[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

} // namespace attr_codec
