/*
 * Tests ClockStep, which turns a new platform time reading into DeltaTime. A step above 0.1 is cut
 * to 0.1 with WasClamped set; a zero, backward or NaN step gives 0. Time and LastTime take the new
 * reading either way.
 */
#include "app/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vanu {
namespace {

struct ClockCase {
  const char* Name;
  float LastTime;
  float Now;
  float DeltaTime;
  bool WasClamped;
};

TEST(ClockStep, CutsLongStepsAndIgnoresBackwardTime) {
  const ClockCase cases[] = {
      {"first step measures from 0", 0.0f, 0.05f, 0.05f, false},
      {"slow frame is cut to 0.1", 1.0f, 1.35f, 0.1f, true},
      {"exactly 0.1 is not cut", 0.0f, 0.1f, 0.1f, false},
      {"same timer tick", 2.0f, 2.0f, 0.0f, false},
      {"time going back", 2.0f, 1.5f, 0.0f, false},
      {"not a number", 2.0f, NAN, 0.0f, false},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TClock clock;
    clock.LastTime = c.LastTime;
    ClockStep(clock, c.Now);
    EXPECT_EQ(clock.DeltaTime, c.DeltaTime);
    EXPECT_EQ(clock.WasClamped, c.WasClamped);
    // Time and LastTime follow the platform unclamped.
    EXPECT_TRUE(clock.Time == c.Now || std::isnan(c.Now));
    EXPECT_TRUE(clock.LastTime == c.Now || std::isnan(c.Now));
  }
}

TEST(ClockStep, ClampedStepIsTheFloatOneTenth) {
  TClock clock;
  ClockStep(clock, 0.35f);
  uint32_t bits = 0;
  std::memcpy(&bits, &clock.DeltaTime, sizeof bits);
  // Compares the bit pattern, so a DeltaTime that differs only in its last bit fails.
  EXPECT_EQ(bits, 0x3DCCCCCDu);
  EXPECT_EQ(clock.Time, 0.35f);
}

TEST(ClockStep, TwoStepsInOneTickGiveZero) {
  TClock clock;
  ClockStep(clock, 0.5f);
  // The same reading twice gives a step of 0 and no clamp.
  ClockStep(clock, 0.5f);
  EXPECT_EQ(clock.DeltaTime, 0.0f);
  EXPECT_FALSE(clock.WasClamped);
}

}  // namespace
}  // namespace vanu
