/*
 * Checks the input state without a window: characters naming keys, key codes wrapping, mouse
 * coordinates kept in 16 bits, the axis and point-of-view arithmetic, and joystick enumeration and
 * polling through fake device callbacks. Each fixture test starts from ResetInput. The fake
 * devices read the file-level Present and Reading, which ResetInput cannot reach, so each joystick
 * test sets the entries it relies on.
 */
#include <gtest/gtest.h>

#include "platform/input.h"

namespace vanu {
namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override { ResetInput(); }
};

// Lowercase letters share the capital's key, '^', '_', '<' and '>' stand for the arrow codes 38,
// 40, 37 and 39, and the braces and bar stand for the three mouse buttons.
TEST_F(InputTest, CharactersNameKeys) {
  struct TCase {
    uint8_t Character;
    int32_t Key;
  };
  const TCase cases[] = {
      {'a', 'A'}, {'A', 'A'}, {'z', 'Z'}, {'7', '7'}, {' ', 32},
      {'^', 38},  {'_', 40},  {'<', 37},  {'>', 39},
      {'{', LeftMouseButtonKey}, {'|', MiddleMouseButtonKey}, {'}', RightMouseButtonKey},
  };
  for (const TCase& c : cases) {
    // Reset per case so that a key left down by an earlier case cannot satisfy the first
    // expectation.
    ResetInput();
    EXPECT_FALSE(IsKeyDown(c.Character)) << c.Character;
    SetKeyState(c.Key, true);
    EXPECT_TRUE(IsKeyDown(c.Character)) << c.Character;
    SetKeyState(c.Key, false);
    EXPECT_FALSE(IsKeyDown(c.Character)) << c.Character;
  }
}

TEST_F(InputTest, KeyCodesWrapAndReleasingAnUnpressedKeyKeepsItUp) {
  // 256 + 'Q' wraps onto 'Q', and 'q' names that same key.
  SetKeyState(256 + 'Q', true);
  EXPECT_TRUE(IsKeyDown('q'));
  // Releasing a key that was never pressed leaves it up rather than toggling it.
  SetKeyState('W', false);
  EXPECT_FALSE(IsKeyDown('W'));
}

TEST_F(InputTest, MousePositionIsKeptAsUnsigned16Bit) {
  // -1 reads back as 65535, and 70000 as 70000 - 65536 = 4464; both are taken modulo 65536.
  SetMousePosition(-1, 70000);
  EXPECT_EQ(Input.MouseX, 65535);
  EXPECT_EQ(Input.MouseY, 70000 - 65536);
}

TEST(JoystickArithmeticTest, AxisMapsItsRangeOntoMinusOneToOne) {
  // Over the full 16-bit range, 0 maps to -1, 32768 to about 0, and 65535 to within 1e-3 of 1.
  const TAxisCalibration calibration = CalibrateAxis(0, 65535);
  EXPECT_FLOAT_EQ(AxisValue(0, calibration), -1.0f);
  EXPECT_NEAR(AxisValue(32768, calibration), 0.0f, 1e-4f);
  EXPECT_NEAR(AxisValue(65535, calibration), 1.0f, 1e-3f);
  // The four lowest bits are noise.
  EXPECT_EQ(AxisValue(0x1230, calibration), AxisValue(0x123F, calibration));
  // 0x1240 differs in bit 4, the lowest bit that is kept, so it reads differently.
  EXPECT_NE(AxisValue(0x1230, calibration), AxisValue(0x1240, calibration));
}

TEST(JoystickArithmeticTest, AxisWithoutARangeReadsMinusOne) {
  // An empty range, whether at 0 or at 500, reads -1 for any value.
  EXPECT_FLOAT_EQ(AxisValue(40000, CalibrateAxis(0, 0)), -1.0f);
  EXPECT_FLOAT_EQ(AxisValue(40000, CalibrateAxis(500, 500)), -1.0f);
  // An offset range is measured from its minimum.
  EXPECT_FLOAT_EQ(AxisValue(1024, CalibrateAxis(1024, 3072)), -1.0f);
  EXPECT_FLOAT_EQ(AxisValue(3072, CalibrateAxis(1024, 3072)), 1.0f);
}

TEST(JoystickArithmeticTest, PointOfView) {
  // Both the 16-bit and the 32-bit all-ones values mean centred and give -1. Other readings are
  // hundredths of a degree, so 9000 is 90 and 35999 is 359.99.
  EXPECT_FLOAT_EQ(PovDegrees(0xFFFF), -1.0f);
  EXPECT_FLOAT_EQ(PovDegrees(0xFFFFFFFF), -1.0f);
  EXPECT_FLOAT_EQ(PovDegrees(9000), 90.0f);
  EXPECT_FLOAT_EQ(PovDegrees(0), 0.0f);
  EXPECT_FLOAT_EQ(PovDegrees(35999), 359.99f);
}

// Fake devices for enumeration and polling: ids in Present answer.
bool Present[4];
TJoystickPosition Reading;

// Reports two axes, each spanning 0 to 65535, for present ids, so JoystickQueries sees full-range
// calibration.
bool FakeCaps(int32_t id, TJoystickCaps& caps) {
  if (!Present[id]) return false;
  caps.AxisCount = 2;
  caps.AxisMaximum[0] = caps.AxisMaximum[1] = 65535;
  return true;
}

// Copies Reading into the argument even for an absent id, and returns whether the id answers.
bool FakePosition(int32_t id, TJoystickPosition& position) {
  position = Reading;
  return Present[id];
}

TEST_F(InputTest, JoysticksAreCountedUpToTheFirstMissingOne) {
  // Id 2 is present but comes after the missing id 1, so enumeration stops at a count of 1.
  Present[0] = true;
  Present[1] = false;
  Present[2] = true;
  EnumerateJoysticks(4, FakeCaps);
  EXPECT_EQ(Input.JoystickCount, 1);
  Present[1] = Present[3] = true;
  // With all four ids present, the count reaches the limit of 4.
  EnumerateJoysticks(4, FakeCaps);
  EXPECT_EQ(Input.JoystickCount, 4);
}

TEST_F(InputTest, JoystickQueries) {
  Present[0] = true;
  EnumerateJoysticks(1, FakeCaps);
  Reading.Axes[0] = 65535;
  Reading.Axes[1] = 0;
  // Only bit 1 is set, so button 1 reads pressed (and so does 33, since 33 mod 32 is 1), while
  // button 0 does not.
  Reading.Buttons = 0b10;
  Reading.Pov = 9000;
  PollJoysticks(FakePosition);

  EXPECT_NEAR(JoystickAxis(0, 0), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(JoystickAxis(0, 1), -1.0f);
  EXPECT_EQ(JoystickAxis(0, 2), 0.0f);   // beyond the device's axes
  EXPECT_EQ(JoystickAxis(0, -1), 0.0f);
  EXPECT_EQ(JoystickAxis(1, 0), 0.0f);   // not counted
  EXPECT_TRUE(JoystickButton(0, 1));
  EXPECT_TRUE(JoystickButton(0, 33));    // button mod 32
  EXPECT_FALSE(JoystickButton(0, 0));
  EXPECT_FALSE(JoystickButton(1, 1));
  EXPECT_FLOAT_EQ(JoystickPov(0), 90.0f);
  EXPECT_FLOAT_EQ(JoystickPov(1), -1.0f);
  EXPECT_FLOAT_EQ(JoystickPov(-1), -1.0f);

  // A device that stops answering keeps its last reading.
  Present[0] = false;
  // Zeroing Reading shows that the kept values come from the earlier poll, since the failing
  // FakePosition still copies this zeroed reading into its argument.
  Reading = TJoystickPosition{};
  PollJoysticks(FakePosition);
  EXPECT_FLOAT_EQ(JoystickPov(0), 90.0f);
  EXPECT_TRUE(JoystickButton(0, 1));
}

}  // namespace
}  // namespace vanu
