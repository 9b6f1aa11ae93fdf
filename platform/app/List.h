// An ordered list of untyped pointers. The list never owns what the pointers point to.
#pragma once

#include <vector>

#include "SupportDefs.h"

class BList {
public:
  explicit BList(int32 blockSize = 20);
  BList(const BList& other) = default;
  BList& operator=(const BList& other) = default;

  // Adding at an index past the end fails (returns false) and changes nothing.
  bool AddItem(void* item);
  bool AddItem(void* item, int32 index);
  bool AddList(const BList* list);
  bool AddList(const BList* list, int32 index);

  // Returns the removed item, or null for a bad index.
  void* RemoveItem(int32 index);
  // Removes the first occurrence; false when the item is not in the list.
  bool RemoveItem(void* item);
  bool RemoveItems(int32 index, int32 count);
  bool ReplaceItem(int32 index, void* item);
  void MakeEmpty();

  bool SwapItems(int32 indexA, int32 indexB);
  bool MoveItem(int32 fromIndex, int32 toIndex);
  void SortItems(int (*compare)(const void*, const void*));

  // Null for a bad index.
  void* ItemAt(int32 index) const;
  void* ItemAtFast(int32 index) const { return fItems[index]; }
  void* FirstItem() const;
  void* LastItem() const;
  void* const* Items() const { return fItems.data(); }

  bool HasItem(const void* item) const { return IndexOf(item) >= 0; }
  int32 IndexOf(const void* item) const;
  int32 CountItems() const { return static_cast<int32>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }

  // Calls the function for each item until it returns true.
  void DoForEach(bool (*function)(void* item));
  void DoForEach(bool (*function)(void* item, void* argument), void* argument);

private:
  bool ValidIndex(int32 index) const { return index >= 0 && index < CountItems(); }

  std::vector<void*> fItems;
};
