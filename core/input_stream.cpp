#include "core/input_stream.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace vanu {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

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
