// TJArrayList: the engine's growable list of references. It never destroys
// what it holds: whoever owns the elements frees them (a component list's
// destructor, or a standard container beside the list). Element slots are
// plain pointers so the expression machine can address a slot directly
// (ItemAddress), and the growth steps are part of the behaviour.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/assert.h"
#include "core/fatal.h"

namespace vanu {

// Capacity after growing a full list of the given capacity: by a quarter above
// 64, by 16 from 9 to 64, by 4 up to 8 (0, 4, 8, 12, 28, 44, 60, 76, 95, ...).
int32_t GrownCapacity(int32_t capacity);

template <class T>
class TJArrayList {
 public:
  T** Items = nullptr;
  int32_t Capacity = 0;
  int32_t Count = 0;

  TJArrayList() = default;
  TJArrayList(const TJArrayList&) = delete;
  TJArrayList& operator=(const TJArrayList&) = delete;
  virtual ~TJArrayList() { std::free(Items); }

  void Add(T* item) {
    if (Count == Capacity) Grow(GrownCapacity(Capacity));
    Items[Count++] = item;
  }
  T* Get(int32_t index) const {
    VANU_ASSERT(index >= 0 && index < Count);
    return Items[index];
  }
  void Put(int32_t index, T* item) {
    VANU_ASSERT(index >= 0 && index < Count);
    Items[index] = item;
  }
  T** ItemAddress(int32_t index) { return &Items[index]; }
  void Swap(int32_t i, int32_t j) {
    T* t = Items[i];
    Items[i] = Items[j];
    Items[j] = t;
  }
  int32_t IndexOf(const T* item) const {
    for (int32_t i = 0; i < Count; ++i)
      if (Items[i] == item) return i;
    return -1;
  }
  void RemoveAt(int32_t index) {
    VANU_ASSERT(index >= 0 && index < Count);
    std::memmove(&Items[index], &Items[index + 1], sizeof(T*) * (Count - index - 1));
    --Count;
  }
  // The item must be in the list: callers know it is.
  void Remove(const T* item) { RemoveAt(IndexOf(item)); }
  void SwapRemove(int32_t index) {
    VANU_ASSERT(index >= 0 && index < Count);
    if (Count > 1 && index != Count - 1) Items[index] = Items[Count - 1];
    --Count;
  }
  T* Last() const {
    VANU_ASSERT(Count > 0);
    return Items[Count - 1];
  }
  T* Pop() {
    VANU_ASSERT(Count > 0);
    return Items[--Count];
  }
  void Clear() { Count = 0; }

 private:
  void Grow(int32_t capacity) {
    T** items = static_cast<T**>(std::realloc(Items, sizeof(T*) * capacity));
    if (!items) OutOfMemory();
    Items = items;
    Capacity = capacity;
  }
};

}  // namespace vanu
