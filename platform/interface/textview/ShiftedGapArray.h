// An ordered array whose elements carry positions (byte offsets, y coordinates) that
// every edit shifts for all elements after it. The elements before the gap hold their
// positions as they are; those after it hold them less one shared delta. Shifting
// everything after the gap is then one addition, and an edit costs only the distance
// the gap moves from the previous edit, not the size of the array.
//
// T provides `void Move(const Delta& delta, int sign)`, adding sign * delta to its
// positions; Delta supports += and -=.
#pragma once

#include <SupportDefs.h>

#include <utility>
#include <vector>

template <typename T, typename Delta> class ShiftedGapArray {
public:
  int32 Count() const { return static_cast<int32>(fBefore.size() + fAfter.size()); }

  // Element index with its true positions.
  T At(int32 index) const
  {
    int32 gap = static_cast<int32>(fBefore.size());
    if (index < gap)
      return fBefore[index];
    T item = fAfter[fAfter.size() - 1 - (index - gap)];
    item.Move(fShift, 1);
    return item;
  }

  // The stored element without a copy, and the delta its positions lack.
  const T& Stored(int32 index) const
  {
    int32 gap = static_cast<int32>(fBefore.size());
    return index < gap ? fBefore[index] : fAfter[fAfter.size() - 1 - (index - gap)];
  }
  T& Stored(int32 index)
  {
    int32 gap = static_cast<int32>(fBefore.size());
    return index < gap ? fBefore[index] : fAfter[fAfter.size() - 1 - (index - gap)];
  }
  Delta Lack(int32 index) const
  {
    return index < static_cast<int32>(fBefore.size()) ? Delta{} : fShift;
  }

  // Replaces element index; item carries true positions.
  void Set(int32 index, const T& item)
  {
    int32 gap = static_cast<int32>(fBefore.size());
    if (index < gap) {
      fBefore[index] = item;
      return;
    }
    T& slot = fAfter[fAfter.size() - 1 - (index - gap)];
    slot = item;
    slot.Move(fShift, -1);
  }

  void Insert(int32 index, T item)
  {
    MoveGapTo(index);
    fBefore.push_back(std::move(item));
  }

  void Erase(int32 from, int32 to)
  {
    if (to <= from)
      return;
    MoveGapTo(to);
    fBefore.resize(fBefore.size() - (to - from));
  }

  void Clear()
  {
    fBefore.clear();
    fAfter.clear();
    fShift = Delta{};
  }

  // Adds delta to the positions of every element from index on.
  void ShiftFrom(int32 index, const Delta& delta)
  {
    MoveGapTo(index);
    fShift += delta;
  }

  // The first index for which pred(At(index)) is false, pred being true for a
  // prefix of the array (as std::partition_point).
  template <typename Pred> int32 PartitionPoint(Pred pred) const
  {
    int32 low = 0;
    int32 high = Count();
    while (low < high) {
      int32 middle = low + (high - low) / 2;
      if (pred(At(middle)))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

  // The same over stored elements: pred(stored, lack), for elements too large to copy.
  template <typename Pred> int32 PartitionPointStored(Pred pred) const
  {
    int32 low = 0;
    int32 high = Count();
    while (low < high) {
      int32 middle = low + (high - low) / 2;
      if (pred(Stored(middle), Lack(middle)))
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

  // Every element with its true positions, in order, appended to out.
  void AppendTo(std::vector<T>* out) const
  {
    out->reserve(out->size() + fBefore.size() + fAfter.size());
    out->insert(out->end(), fBefore.begin(), fBefore.end());
    for (auto item = fAfter.rbegin(); item != fAfter.rend(); ++item) {
      out->push_back(*item);
      out->back().Move(fShift, 1);
    }
  }

  void Reserve(int32 count) { fBefore.reserve(count); }
  size_t Capacity() const { return fBefore.capacity() + fAfter.capacity(); }

private:
  void MoveGapTo(int32 index)
  {
    while (static_cast<int32>(fBefore.size()) > index) {
      T item = std::move(fBefore.back());
      fBefore.pop_back();
      item.Move(fShift, -1);
      fAfter.push_back(std::move(item));
    }
    while (static_cast<int32>(fBefore.size()) < index && !fAfter.empty()) {
      T item = std::move(fAfter.back());
      fAfter.pop_back();
      item.Move(fShift, 1);
      fBefore.push_back(std::move(item));
    }
    if (fAfter.empty())
      fShift = Delta{};
  }

  std::vector<T> fBefore;
  std::vector<T> fAfter; // reversed: back() is the element right after the gap
  Delta fShift{};
};
