/*
 * Reports a broken invariant on standard error with its source file and line, then aborts the
 * process.
 */
#include "core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace vanu {

void AssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: broken invariant: %s\n", file, line, condition);
  std::abort();
}

}  // namespace vanu
