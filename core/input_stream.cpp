#include "core/input_stream.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vanu {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) bytes.clear();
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
