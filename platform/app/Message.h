// A message: a code ("what") and named fields, each holding one or more values of
// one type. Values are found by name and index; Find calls fail with B_NAME_NOT_FOUND
// for a missing name, B_BAD_TYPE for a field of another type and B_BAD_INDEX for an
// index past the field's values, and leave the output untouched then.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "EntryRef.h"
#include "Messenger.h"
#include "Point.h"
#include "Rect.h"
#include "SupportDefs.h"

class BMessage {
public:
  BMessage() = default;
  explicit BMessage(uint32 what) : what(what) {}
  explicit BMessage(const BMessage* other);
  BMessage(const BMessage& other) = default;
  BMessage& operator=(const BMessage& other) = default;
  ~BMessage();

  // Raw data of any type code. A field keeps the type it was created with.
  status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                   bool isFixedSize = true, int32 count = 1);
  status_t AddInt8(const char* name, int8 value);
  status_t AddInt32(const char* name, int32 value);
  status_t AddInt64(const char* name, int64 value);
  status_t AddFloat(const char* name, float value);
  status_t AddBool(const char* name, bool value);
  status_t AddString(const char* name, const char* string);
  status_t AddString(const char* name, const std::string& string);
  status_t AddPoint(const char* name, BPoint point);
  status_t AddRect(const char* name, BRect rect);
  status_t AddPointer(const char* name, const void* pointer);
  status_t AddRef(const char* name, const entry_ref* ref);
  status_t AddMessage(const char* name, const BMessage* message);
  status_t AddMessenger(const char* name, const BMessenger& messenger);

  // The data stays valid until the field is changed or the message is destroyed.
  status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
  status_t FindData(const char* name, type_code type, int32 index, const void** data,
                    ssize_t* numBytes) const;
  status_t FindInt32(const char* name, int32* value) const;
  status_t FindInt32(const char* name, int32 index, int32* value) const;
  status_t FindInt64(const char* name, int64* value) const;
  status_t FindInt64(const char* name, int32 index, int64* value) const;
  status_t FindFloat(const char* name, float* value) const;
  status_t FindFloat(const char* name, int32 index, float* value) const;
  status_t FindBool(const char* name, bool* value) const;
  status_t FindBool(const char* name, int32 index, bool* value) const;
  status_t FindString(const char* name, const char** string) const;
  status_t FindString(const char* name, int32 index, const char** string) const;
  status_t FindString(const char* name, std::string* string) const;
  status_t FindString(const char* name, int32 index, std::string* string) const;
  status_t FindPoint(const char* name, BPoint* point) const;
  status_t FindPoint(const char* name, int32 index, BPoint* point) const;
  status_t FindRect(const char* name, BRect* rect) const;
  status_t FindRect(const char* name, int32 index, BRect* rect) const;
  status_t FindPointer(const char* name, void** pointer) const;
  status_t FindPointer(const char* name, int32 index, void** pointer) const;
  status_t FindRef(const char* name, entry_ref* ref) const;
  status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
  status_t FindMessage(const char* name, BMessage* message) const;
  status_t FindMessage(const char* name, int32 index, BMessage* message) const;
  status_t FindMessenger(const char* name, BMessenger* messenger) const;

  // Replace the value at an index (0 when not given) of an existing field.
  status_t ReplacePoint(const char* name, BPoint point);
  status_t ReplacePoint(const char* name, int32 index, BPoint point);

  // The index-th field whose type is `type` (B_ANY_TYPE: any field): its name (valid
  // while the message is unchanged), type and number of values.
  status_t GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                   int32* countFound = nullptr) const;
  status_t GetInfo(type_code type, int32 index, const char** nameFound, type_code* typeFound,
                   int32* countFound = nullptr) const;
  status_t GetInfo(type_code type, int32 index, std::nullptr_t, type_code* typeFound,
                   int32* countFound = nullptr) const
  {
    return GetInfo(type, index, static_cast<const char**>(nullptr), typeFound, countFound);
  }
  status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
  bool IsEmpty() const { return fFields.empty(); }
  void MakeEmpty();

  status_t RemoveName(const char* name);

  bool HasData(const char* name, type_code type, int32 index = 0) const;
  bool HasInt32(const char* name, int32 index = 0) const;
  bool HasPoint(const char* name, int32 index = 0) const;

  // Drag and drop: a dropped message carries the drop point in screen coordinates
  // ("_drop_point_") and, when known, where the dragged image was grabbed.
  bool WasDropped() const { return fDropped; }
  BPoint DropPoint(BPoint* offset = nullptr) const;
  // Marks the message as dropped at a screen point (the kit calls this on a drop).
  void SetDropped(BPoint screenPoint, BPoint offset = BPoint());

  uint32 what = 0;

private:
  struct Item {
    std::vector<uint8> bytes;
    std::shared_ptr<const BMessage> message;
  };
  struct Field {
    std::string name;
    type_code type = 0;
    bool fixedSize = true;
    std::vector<Item> items;
  };

  Field* FindField(const char* name);
  const Field* FindField(const char* name) const;
  status_t AddItem(const char* name, type_code type, Item item, bool fixedSize);
  status_t FindItem(const char* name, type_code type, int32 index, const Item** item) const;
  status_t ReplaceItem(const char* name, type_code type, int32 index, Item item);
  template <typename T> status_t AddValue(const char* name, type_code type, const T& value);
  template <typename T>
  status_t FindValue(const char* name, type_code type, int32 index, T* value) const;
  template <typename T>
  status_t ReplaceValue(const char* name, type_code type, int32 index, const T& value);

  std::vector<Field> fFields;
  bool fDropped = false;
};
