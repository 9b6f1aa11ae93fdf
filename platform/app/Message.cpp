/*
 * Keeps a message's data as named fields in the order they were added, each with one type and a
 * list of items. An item holds raw bytes or, for a nested message, a shared constant copy. The
 * typed calls turn values into items and back, and all of them rest on AddItem, FindItem and
 * ReplaceItem, where names, types and indexes are checked. Pointers handed out by FindData, by
 * FindString for C strings and by GetInfo lead into the message's own storage, so they must not
 * outlive the field they came from.
 */
#include "Message.h"

#include <cinttypes>
#include <cstring>

namespace {

// Copies the value's memory as it stands, so T has to be a type that a byte copy reproduces.
template <typename T> std::vector<uint8> bytes_of(const T& value)
{
  std::vector<uint8> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

// The length leaves out the null: "abc" with length 3 becomes 4 bytes, and an empty string becomes
// a single null.
std::vector<uint8> bytes_of_string(const char* string, size_t length)
{
  // Stored with the terminating null so FindString can hand out the stored bytes.
  std::vector<uint8> bytes(length + 1);
  std::memcpy(bytes.data(), string, length);
  bytes[length] = 0;
  return bytes;
}

// Strings and refs are read back as C strings: raw data of those types always ends
// in a null, so that no reader runs past the stored bytes.
void terminate_text(type_code type, std::vector<uint8>* bytes)
{
  // Two bytes "ab" grow to three, data that already ends in a null stays as it is, and empty data
  // becomes one null.
  if ((type == B_STRING_TYPE || type == B_REF_TYPE) && (bytes->empty() || bytes->back() != 0))
    bytes->push_back(0);
}

} // namespace

// A null pointer gives an empty message.
BMessage::BMessage(const BMessage* other) : BMessage(other != nullptr ? *other : BMessage()) {}

BMessage::~BMessage() = default;

// Shares the search of the const version; casting const away is allowed because this message is
// not const.
BMessage::Field* BMessage::FindField(const char* name)
{
  return const_cast<Field*>(static_cast<const BMessage*>(this)->FindField(name));
}

// Compares names exactly, in the order the fields were added. A null name matches nothing, so
// lookups with it end in B_NAME_NOT_FOUND.
const BMessage::Field* BMessage::FindField(const char* name) const
{
  if (name == nullptr)
    return nullptr;
  for (const Field& field : fFields) {
    if (field.name == name)
      return &field;
  }
  return nullptr;
}

// The first item fixes the field's type and its fixed-size mark; the mark of later calls is
// ignored. Adding int32 values 1 and 2 as "x" gives one field with two items, and a string added
// as "x" then fails with B_BAD_TYPE and changes nothing. B_ANY_TYPE is refused because lookups use
// it to match every type.
status_t BMessage::AddItem(const char* name, type_code type, Item item, bool fixedSize)
{
  if (name == nullptr || name[0] == '\0' || type == B_ANY_TYPE)
    return B_BAD_VALUE;
  Field* field = FindField(name);
  if (field == nullptr) {
    fFields.push_back(Field{name, type, fixedSize, {}});
    // Taken after the insertion, which may move the fields in memory.
    field = &fFields.back();
  } else if (field->type != type) {
    return B_BAD_TYPE;
  }
  field->items.push_back(std::move(item));
  return B_OK;
}

// The checks run in the order name, type, index, and the first that fails decides the error. The
// item pointer is set only on success and must not be kept while items or fields are added or
// removed.
status_t BMessage::FindItem(const char* name, type_code type, int32 index, const Item** item) const
{
  const Field* field = FindField(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  if (type != B_ANY_TYPE && field->type != type)
    return B_BAD_TYPE;
  // The negative case is tested first, since the cast would turn it into a huge number.
  if (index < 0 || static_cast<size_t>(index) >= field->items.size())
    return B_BAD_INDEX;
  *item = &field->items[index];
  return B_OK;
}

// Only an item that exists is replaced; a missing name or index is an error and adds nothing. The
// field keeps its type.
status_t BMessage::ReplaceItem(const char* name, type_code type, int32 index, Item item)
{
  const Item* found = nullptr;
  status_t status = FindItem(name, type, index, &found);
  if (status != B_OK)
    return status;
  *const_cast<Item*>(found) = std::move(item);
  return B_OK;
}

template <typename T> status_t BMessage::AddValue(const char* name, type_code type, const T& value)
{
  return AddItem(name, type, Item{bytes_of(value), nullptr}, true);
}

template <typename T>
status_t BMessage::FindValue(const char* name, type_code type, int32 index, T* value) const
{
  if (value == nullptr)
    return B_BAD_VALUE;
  const Item* item = nullptr;
  status_t status = FindItem(name, type, index, &item);
  if (status != B_OK)
    return status;
  // AddData can store any length under any type code. Three bytes stored as B_INT32_TYPE give
  // B_BAD_DATA here, where a copy of four would read past the end.
  if (item->bytes.size() != sizeof(T))
    return B_BAD_DATA;
  // A copy rather than a cast, because the stored bytes need not be aligned for T.
  std::memcpy(value, item->bytes.data(), sizeof(T));
  return B_OK;
}

template <typename T>
status_t BMessage::ReplaceValue(const char* name, type_code type, int32 index, const T& value)
{
  return ReplaceItem(name, type, index, Item{bytes_of(value), nullptr});
}

// Null data is accepted with a size of 0. For strings and refs the added null counts in the size
// found later: "ab" added as 2 bytes is found as 3.
status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize, int32 /*count*/)
{
  if (numBytes < 0 || (data == nullptr && numBytes > 0))
    return B_BAD_VALUE;
  const auto* begin = static_cast<const uint8*>(data);
  std::vector<uint8> bytes(begin, begin + numBytes);
  terminate_text(type, &bytes);
  return AddItem(name, type, Item{std::move(bytes), nullptr}, isFixedSize);
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
  return AddValue(name, B_INT8_TYPE, value);
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
  return AddValue(name, B_INT32_TYPE, value);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
  return AddValue(name, B_INT64_TYPE, value);
}

status_t BMessage::AddFloat(const char* name, float value)
{
  return AddValue(name, B_FLOAT_TYPE, value);
}

status_t BMessage::AddBool(const char* name, bool value)
{
  return AddValue(name, B_BOOL_TYPE, value);
}

status_t BMessage::AddString(const char* name, const char* string)
{
  if (string == nullptr)
    return B_BAD_VALUE;
  return AddItem(name, B_STRING_TYPE, Item{bytes_of_string(string, std::strlen(string)), nullptr},
                 false);
}

// Nulls inside the string are stored, but FindString stops at the first one: the five bytes "ab",
// null, "cd" are kept as six, and FindString gives "ab". FindData reaches all of them.
status_t BMessage::AddString(const char* name, const std::string& string)
{
  return AddItem(name, B_STRING_TYPE, Item{bytes_of_string(string.c_str(), string.size()), nullptr},
                 false);
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
  return AddValue(name, B_POINT_TYPE, point);
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
  return AddValue(name, B_RECT_TYPE, rect);
}

// Only the address is stored; what it points to is neither copied nor owned, and must still exist
// when the receiver uses it.
status_t BMessage::AddPointer(const char* name, const void* pointer)
{
  return AddValue(name, B_POINTER_TYPE, pointer);
}

status_t BMessage::AddMessenger(const char* name, const BMessenger& messenger)
{
  return AddValue(name, B_MESSENGER_TYPE, messenger);
}

// Only the path is kept; FindRef builds a new ref from it.
status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  return AddItem(name, B_REF_TYPE,
                 Item{bytes_of_string(ref->path.c_str(), ref->path.size()), nullptr}, false);
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
  if (message == nullptr)
    return B_BAD_VALUE;
  // The nested message is copied now, so later changes to the caller's one do not show. Its item
  // has no bytes, so FindData succeeds on it with a size of 0.
  return AddItem(name, B_MESSAGE_TYPE, Item{{}, std::make_shared<const BMessage>(*message)}, false);
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
  return FindData(name, type, 0, data, numBytes);
}

// Hands out the stored bytes without copying them. With B_ANY_TYPE the field's type is not
// checked, and numBytes may be null.
status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
  if (data == nullptr)
    return B_BAD_VALUE;
  const Item* item = nullptr;
  status_t status = FindItem(name, type, index, &item);
  if (status != B_OK)
    return status;
  *data = item->bytes.data();
  if (numBytes != nullptr)
    *numBytes = static_cast<ssize_t>(item->bytes.size());
  return B_OK;
}

// Each use defines two overloads, the one without an index reading item 0, and so ties a C++ type
// to its type code in a single place. On failure the caller's value is left as it was.
#define PN_FIND_PAIR(Name, Type, code)                                                             \
  status_t BMessage::Find##Name(const char* name, Type* value) const                               \
  {                                                                                                \
    return FindValue(name, code, 0, value);                                                        \
  }                                                                                                \
  status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const                  \
  {                                                                                                \
    return FindValue(name, code, index, value);                                                    \
  }

PN_FIND_PAIR(Int32, int32, B_INT32_TYPE)
PN_FIND_PAIR(Int64, int64, B_INT64_TYPE)
PN_FIND_PAIR(Float, float, B_FLOAT_TYPE)
PN_FIND_PAIR(Bool, bool, B_BOOL_TYPE)
PN_FIND_PAIR(Point, BPoint, B_POINT_TYPE)
PN_FIND_PAIR(Rect, BRect, B_RECT_TYPE)
PN_FIND_PAIR(Pointer, void*, B_POINTER_TYPE)
#undef PN_FIND_PAIR

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
  return FindValue(name, B_MESSENGER_TYPE, 0, messenger);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
  return FindString(name, 0, string);
}

// The stored bytes serve directly as a C string, since both ways of adding a string make sure of
// the final null. The caller must not free the pointer, nor use it once the item is replaced or
// removed.
status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
  if (string == nullptr)
    return B_BAD_VALUE;
  const Item* item = nullptr;
  status_t status = FindItem(name, B_STRING_TYPE, index, &item);
  if (status != B_OK)
    return status;
  *string = reinterpret_cast<const char*>(item->bytes.data());
  return B_OK;
}

status_t BMessage::FindString(const char* name, std::string* string) const
{
  return FindString(name, 0, string);
}

// Gives the caller a copy that does not depend on the message; on failure the string is unchanged.
status_t BMessage::FindString(const char* name, int32 index, std::string* string) const
{
  if (string == nullptr)
    return B_BAD_VALUE;
  const char* found = nullptr;
  status_t status = FindString(name, index, &found);
  if (status == B_OK)
    *string = found;
  return status;
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
  return FindRef(name, 0, ref);
}

status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  const Item* item = nullptr;
  status_t status = FindItem(name, B_REF_TYPE, index, &item);
  if (status != B_OK)
    return status;
  *ref = entry_ref(reinterpret_cast<const char*>(item->bytes.data()));
  return B_OK;
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
  return FindMessage(name, 0, message);
}

// Assigns a copy, so the caller may change the result without touching the stored message.
status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
  if (message == nullptr)
    return B_BAD_VALUE;
  const Item* item = nullptr;
  status_t status = FindItem(name, B_MESSAGE_TYPE, index, &item);
  if (status != B_OK)
    return status;
  *message = *item->message;
  return B_OK;
}

// Replaces the first point under this name and fails when there is none.
status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
  return ReplaceValue(name, B_POINT_TYPE, 0, point);
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
  return ReplaceValue(name, B_POINT_TYPE, index, point);
}

// The same lookup for callers that pass a plain char pointer. The name still belongs to the
// message and must not be written to.
status_t BMessage::GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                           int32* countFound) const
{
  const char* name = nullptr;
  status_t status = GetInfo(type, index, &name, typeFound, countFound);
  if (status == B_OK && nameFound != nullptr)
    *nameFound = const_cast<char*>(name);
  return status;
}

// The index counts only fields of the wanted type. With fields a (int32), b (string) and c
// (int32), asking for int32 at index 1 gives c, index 2 gives B_BAD_INDEX, and asking for float
// gives B_BAD_TYPE. An empty message gives B_BAD_TYPE even for B_ANY_TYPE.
status_t BMessage::GetInfo(type_code type, int32 index, const char** nameFound,
                           type_code* typeFound, int32* countFound) const
{
  if (index < 0)
    return B_BAD_INDEX;
  int32 seen = 0;
  bool typeSeen = false;
  for (const Field& field : fFields) {
    if (type != B_ANY_TYPE && field.type != type)
      continue;
    typeSeen = true;
    // Compares the old count and then raises it, so the first matching field has index 0.
    if (seen++ != index)
      continue;
    // The name is not copied: the pointer must not be used after fields are added or removed.
    if (nameFound != nullptr)
      *nameFound = field.name.c_str();
    if (typeFound != nullptr)
      *typeFound = field.type;
    if (countFound != nullptr)
      *countFound = static_cast<int32>(field.items.size());
    return B_OK;
  }
  if (countFound != nullptr)
    *countFound = 0;
  return typeSeen ? B_BAD_INDEX : B_BAD_TYPE;
}

// For a missing name the count is set to 0 and the type is left alone.
status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
  const Field* field = FindField(name);
  if (field == nullptr) {
    if (countFound != nullptr)
      *countFound = 0;
    return B_NAME_NOT_FOUND;
  }
  if (typeFound != nullptr)
    *typeFound = field->type;
  if (countFound != nullptr)
    *countFound = static_cast<int32>(field->items.size());
  return B_OK;
}

// The message code in what is kept; only the fields and the dropped state go.
void BMessage::MakeEmpty()
{
  fFields.clear();
  fDropped = false;
}

status_t BMessage::RemoveName(const char* name)
{
  const Field* field = FindField(name);
  if (field == nullptr)
    return B_NAME_NOT_FOUND;
  // The fields lie in one block, so the pointer difference is the field's index. The field goes
  // with all its items, and the others keep their order.
  fFields.erase(fFields.begin() + (field - fFields.data()));
  return B_OK;
}

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
  const Item* item = nullptr;
  return FindItem(name, type, index, &item) == B_OK;
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
  return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
  return HasData(name, B_POINT_TYPE, index);
}

// A message that was not dropped gives (0, 0) and leaves offset untouched. A real drop at (0, 0)
// gives the same point, so the result alone does not tell the two apart.
BPoint BMessage::DropPoint(BPoint* offset) const
{
  BPoint point(0, 0);
  if (!fDropped)
    return point;
  FindPoint("_drop_point_", &point);
  if (offset != nullptr)
    FindPoint("_drop_offset_", offset);
  return point;
}

void BMessage::SetDropped(BPoint screenPoint, BPoint offset)
{
  // Old values go first: AddPoint would append a second item, and DropPoint, which reads item 0,
  // would still return the earlier drop. Finding nothing to remove is normal on the first drop.
  RemoveName("_drop_point_");
  RemoveName("_drop_offset_");
  AddPoint("_drop_point_", screenPoint);
  AddPoint("_drop_offset_", offset);
  fDropped = true;
}
