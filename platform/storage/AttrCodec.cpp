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
  return (type_code(header[0]) << 24) | (type_code(header[1]) << 16) | (type_code(header[2]) << 8) |
         type_code(header[3]);
}

} // namespace attr_codec
