#include "core/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <new>

#include "core/core_init.h"

namespace vanu {
namespace {

TEST(Fatal, AFailedAllocationEndsTheProcessWithOneMessage) {
  InitCore();
  ASSERT_EQ(std::get_new_handler(), &OutOfMemory);
  // What operator new does when the allocation fails.
  EXPECT_EXIT(std::get_new_handler()(), testing::ExitedWithCode(1), "VANU Error: out of memory");
}

// The cleanup runs once, even when it fails itself.
TEST(Fatal, TheCleanupRunsOnceBeforeTheExit) {
  SetFatalErrorCleanup([] {
    std::fputs("cleanup ran\n", stderr);
    FatalError("the cleanup failed");
  });
  EXPECT_EXIT(FatalError("first"), testing::ExitedWithCode(1),
              "VANU Error: first\ncleanup ran\nVANU Error: the cleanup failed\n$");
  SetFatalErrorCleanup(nullptr);
}

}  // namespace
}  // namespace vanu
