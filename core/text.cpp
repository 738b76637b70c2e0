#include "core/text.h"

#include <cmath>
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

char* FloatToIntText(char* destination, float value) {
  char* out = destination;
  if (value < 0) *out++ = '-';
  // The magnitude in 64 bits, so that every int64 value (the most negative
  // included) has one; beyond that range it saturates. NaN fails both tests
  // and prints as 0.
  const double magnitude = std::fabs(static_cast<double>(value));
  uint64_t n = 0;
  if (magnitude >= 0x1p63)
    n = value < 0 ? uint64_t{1} << 63 : uint64_t{INT64_MAX};
  else if (magnitude >= 0)
    n = static_cast<uint64_t>(magnitude);
  char digits[20];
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
