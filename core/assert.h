// Invariants the code relies on without checking them at run time. In Debug
// and sanitizer builds a broken one stops the program with its file and line;
// in release builds VANU_ASSERT compiles to nothing and VANU_UNREACHABLE to
// the compiler's unreachable hint. For bad content use FatalError instead:
// these are for programming errors only.
#pragma once

namespace vanu {

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace vanu

#if !defined(NDEBUG) || defined(VANU_CHECKED)
#define VANU_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::vanu::AssertionFailed(#condition, __FILE__, __LINE__))
#define VANU_UNREACHABLE() ::vanu::AssertionFailed("unreachable", __FILE__, __LINE__)
#else
#define VANU_ASSERT(condition) static_cast<void>(0)
#define VANU_UNREACHABLE() __builtin_unreachable()
#endif
