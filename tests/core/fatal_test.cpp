#include "core/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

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

// A trap takes the message in place of everything else: nothing printed,
// no cleanup, no exit; the process goes on where the trap unwinds to.
TEST(Fatal, ATrapUnwindsInsteadOfEndingTheProcess) {
  struct TTrapped {
    std::string Message;
  };
  SetFatalErrorCleanup([] { std::abort(); });
  SetFatalErrorTrap([](const char* message) { throw TTrapped{message}; });
  for (const char* expected : {"first", "out of memory"}) {
    testing::internal::CaptureStderr();
    try {
      expected == std::string("first") ? FatalError("first") : OutOfMemory();
    } catch (const TTrapped& trapped) {
      EXPECT_EQ(trapped.Message, expected);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  SetFatalErrorTrap(nullptr);
  SetFatalErrorCleanup(nullptr);
  EXPECT_EXIT(FatalError("again"), testing::ExitedWithCode(1), "VANU Error: again");
}

}  // namespace
}  // namespace vanu
