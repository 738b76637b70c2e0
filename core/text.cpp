#include "core/text.h"

#include <cstring>
#include <memory>
#include <vector>

namespace vanu {

namespace {
// Held by a global so the strings stay reachable (and are released) at exit.
// Main thread only, like the reader and the tools that make strings.
std::vector<std::unique_ptr<char[]>> StringStore;
}  // namespace

const char* KeepString(const char* text, size_t length) {
  auto copy = std::make_unique<char[]>(length + 1);
  std::memcpy(copy.get(), text, length);
  copy[length] = 0;
  StringStore.push_back(std::move(copy));
  return StringStore.back().get();
}

char* StrEnd(char* text) { return text + std::strlen(text); }

int32_t StrLen(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

char* StrCopy(char* destination, const char* source) {
  std::strcpy(destination, source);
  return destination;
}

char* StrCat(char* destination, const char* source) {
  StrCopy(StrEnd(destination), source);
  return destination;
}

char* FloatToIntText(char* destination, float value) {
  char* out = destination;
  if (value < 0) *out++ = '-';
  // Magnitude as unsigned so that -2147483648 has a positive counterpart.
  uint32_t n = value < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(static_cast<int32_t>(value)))
                         : static_cast<uint32_t>(static_cast<int32_t>(value));
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n);
  while (count) *out++ = digits[--count];
  *out = 0;
  return destination;
}

}  // namespace vanu
