// What emscripten's C++ library (of LLVM 14) lacks of C++20, given to every
// file of the web build (-include) so the engine's own code stays standard.
// Each stands in only where the library does not have it.
#pragma once

#include <atomic>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <version>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#ifndef __cpp_lib_smart_ptr_for_overwrite
template <class T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t size) {
  return unique_ptr<T>(new remove_extent_t<T>[size]);
}
#endif

#ifndef __cpp_lib_atomic_ref
// Loads and stores of a plain object, atomically, through the compiler's
// built-ins: what the engine asks of atomic_ref.
template <class T>
class atomic_ref {
 public:
  explicit atomic_ref(T& object) : Object(&object) {}
  void store(T value, memory_order order = memory_order_seq_cst) const noexcept {
    __atomic_store_n(Object, value, int(order));
  }
  T load(memory_order order = memory_order_seq_cst) const noexcept { return __atomic_load_n(Object, int(order)); }

 private:
  T* Object;
};
#endif

#ifndef __cpp_lib_to_chars
// Decimal text to a floating-point number, as from_chars reads it: no sign
// but '-', no spaces, no hexadecimal; strtof and strtod convert.
template <class T>
  requires is_floating_point_v<T>
from_chars_result from_chars(const char* first, const char* last, T& value) {
  const string text(first, last);
  const bool refused = text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' ||
                       text.find_first_of("xX") != string::npos;
  char* end = nullptr;
  T read = 0;
  if (!refused) read = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
  if (refused || end == text.c_str()) return {first, errc::invalid_argument};
  value = read;
  return {first + (end - text.c_str()), errc()};
}
#endif

}  // namespace std
