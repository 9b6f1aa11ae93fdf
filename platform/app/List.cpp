/*
 * Wraps a vector of raw pointers with index checks, so that bad positions give false or null
 * instead of touching the vector. Removing or clearing drops pointers and deletes nothing. Sorting
 * and the two walks call back into functions of the caller; the walks run over a copy of the list.
 */
#include "List.h"

#include <algorithm>

BList::BList(int32 blockSize)
{
  fItems.reserve(blockSize > 0 ? static_cast<size_t>(blockSize) : 0);
}

bool BList::AddItem(void* item)
{
  fItems.push_back(item);
  return true;
}

bool BList::AddItem(void* item, int32 index)
{
  // An index equal to the count is valid and appends.
  if (index < 0 || index > CountItems())
    return false;
  fItems.insert(fItems.begin() + index, item);
  return true;
}

bool BList::AddList(const BList* list)
{
  return AddList(list, CountItems());
}

bool BList::AddList(const BList* list, int32 index)
{
  if (list == nullptr || index < 0 || index > CountItems())
    return false;
  // Copy first: the list may be this one.
  std::vector<void*> items = list->fItems;
  // Adding the list A, B to itself at index 1 gives A, A, B, B.
  fItems.insert(fItems.begin() + index, items.begin(), items.end());
  return true;
}

void* BList::RemoveItem(int32 index)
{
  if (!ValidIndex(index))
    return nullptr;
  void* item = fItems[index];
  fItems.erase(fItems.begin() + index);
  return item;
}

bool BList::RemoveItem(void* item)
{
  int32 index = IndexOf(item);
  if (index < 0)
    return false;
  fItems.erase(fItems.begin() + index);
  return true;
}

bool BList::RemoveItems(int32 index, int32 count)
{
  if (!ValidIndex(index) || count < 0)
    return false;
  // The range is cut at the end: with 5 items, index 3 and count 10, end is 5 and two items go. A
  // count of 0 removes nothing and still returns true.
  int32 end = std::min(CountItems(), index + count);
  fItems.erase(fItems.begin() + index, fItems.begin() + end);
  return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
  if (!ValidIndex(index))
    return false;
  fItems[index] = item;
  return true;
}

void BList::MakeEmpty()
{
  fItems.clear();
}

bool BList::SwapItems(int32 indexA, int32 indexB)
{
  if (!ValidIndex(indexA) || !ValidIndex(indexB))
    return false;
  std::swap(fItems[indexA], fItems[indexB]);
  return true;
}

bool BList::MoveItem(int32 fromIndex, int32 toIndex)
{
  if (!ValidIndex(fromIndex) || !ValidIndex(toIndex))
    return false;
  void* item = fItems[fromIndex];
  fItems.erase(fItems.begin() + fromIndex);
  // toIndex is the final position, counted after the removal: moving 0 to 2 in A, B, C, D gives B,
  // C, A, D.
  fItems.insert(fItems.begin() + toIndex, item);
  return true;
}

void BList::SortItems(int (*compare)(const void*, const void*))
{
  if (compare == nullptr)
    return;
  // The comparison receives pointers to the items, as qsort would pass them.
  std::stable_sort(fItems.begin(), fItems.end(),
                   [compare](void* a, void* b) { return compare(&a, &b) < 0; });
}

void* BList::ItemAt(int32 index) const
{
  return ValidIndex(index) ? fItems[index] : nullptr;
}

void* BList::FirstItem() const
{
  return fItems.empty() ? nullptr : fItems.front();
}

void* BList::LastItem() const
{
  return fItems.empty() ? nullptr : fItems.back();
}

int32 BList::IndexOf(const void* item) const
{
  auto found = std::find(fItems.begin(), fItems.end(), item);
  return found == fItems.end() ? -1 : static_cast<int32>(found - fItems.begin());
}

void BList::DoForEach(bool (*function)(void* item))
{
  if (function == nullptr)
    return;
  // The copy lets the function add or remove items. One removed during the walk is still visited,
  // so an item deleted early would reach the function as a stale pointer.
  for (void* item : std::vector<void*>(fItems)) {
    if (function(item))
      break;
  }
}

void BList::DoForEach(bool (*function)(void* item, void* argument), void* argument)
{
  if (function == nullptr)
    return;
  for (void* item : std::vector<void*>(fItems)) {
    if (function(item, argument))
      break;
  }
}
