// TJArrayList: the engine's growable list of references. It either owns its
// elements (destroying them when they are removed, cleared or the list dies)
// or only refers to them. Element slots are plain pointers so the expression
// machine can address a slot directly (ItemAddress). Pop is the one way to
// take an element out alive: it never destroys what it hands back.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/assert.h"

namespace vanu {

// Capacity after growing a full list of the given capacity: by a quarter above
// 64, by 16 from 9 to 64, by 4 up to 8 (0, 4, 8, 12, 28, 44, 60, 76, 95, ...).
int32_t GrownCapacity(int32_t capacity);

// How an owning list destroys an element; components and descriptors differ.
template <class T>
void DestroyListElement(T* item) {
  delete item;
}

template <class T>
class TJArrayList {
 public:
  T** Items = nullptr;
  int32_t Capacity = 0;
  int32_t Count = 0;
  bool ReferencesOnly = false;

  TJArrayList() = default;
  explicit TJArrayList(bool referencesOnly) : ReferencesOnly(referencesOnly) {}
  TJArrayList(const TJArrayList&) = delete;
  TJArrayList& operator=(const TJArrayList&) = delete;
  virtual ~TJArrayList() {
    Clear();
    std::free(Items);
  }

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
    T* item = Items[index];
    std::memmove(&Items[index], &Items[index + 1], sizeof(T*) * (Count - index - 1));
    --Count;
    if (!ReferencesOnly && item) DestroyListElement(item);
  }
  // The item must be in the list: callers know it is.
  void Remove(const T* item) { RemoveAt(IndexOf(item)); }
  void SwapRemove(int32_t index) {
    VANU_ASSERT(index >= 0 && index < Count);
    T* item = Items[index];
    if (Count > 1 && index != Count - 1) Items[index] = Items[Count - 1];
    --Count;
    if (!ReferencesOnly && item) DestroyListElement(item);
  }
  T* Last() const {
    VANU_ASSERT(Count > 0);
    return Items[Count - 1];
  }
  // Takes the last element off and hands it to the caller without
  // destroying it: on an owning list the caller owns it from then on.
  T* Pop() {
    VANU_ASSERT(Count > 0);
    return Items[--Count];
  }
  void Clear() {
    if (ReferencesOnly) {
      Count = 0;
      return;
    }
    while (Count > 0) RemoveAt(Count - 1);
  }

 private:
  void Grow(int32_t capacity) {
    T** items = static_cast<T**>(std::realloc(Items, sizeof(T*) * capacity));
    if (!items) std::abort();
    Items = items;
    Capacity = capacity;
  }
};

}  // namespace vanu
