/*
 * Byte reads are checked against the window's end; presence bits come one at a time from a
 * buffered byte, refilled every eighth bit.
 */
#include "core/input_stream.h"

#include <cstring>

namespace vanu {

bool TJInputStream::Read(void* destination, int32_t n) {
  if (n < 0 || n > Size - Position) return false;
  std::memcpy(destination, Data + Position, n);
  Position += n;
  return true;
}

bool TJInputStream::ReadBit(bool& bit) {
  if (++BitIndex == 8) {
    BitIndex = 0;
    if (!Read(&BitBuffer, 1)) return false;
  }
  bit = (BitBuffer >> BitIndex) & 1;
  return true;
}

}  // namespace vanu
