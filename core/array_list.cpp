/*
 * Computes the next capacity of a full list from its current one.
 */
#include "core/array_list.h"

namespace vanu {

int32_t GrownCapacity(int32_t capacity) {
  if (capacity > 64) return capacity + capacity / 4;
  if (capacity > 8) return capacity + 16;
  return capacity + 4;
}

}  // namespace vanu
