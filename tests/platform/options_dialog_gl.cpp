/*
 * Drives the options dialog in its own window by queueing user actions before RunOptionsDialog
 * runs, then checks the returned answer and the values written back.
 */
#include "gl_window_fixture.h"
#include "platform/options_dialog.h"
#include "platform/window_probe.h"

namespace vanu {
namespace {

TEST_F(GLWindowTest, OptionsDialogWindowWritesTheChoice) {
  uint8_t screenModeIndex = 2, fullscreen = 0;
  // Down moves from mode 2 to 3, Space checks the box (checked reads 255), and Return confirms.
  test::ActInNextWindow({{40}, {' '}, {13}});  // Down, Space, Return
  EXPECT_TRUE(RunOptionsDialog(screenModeIndex, fullscreen));
  EXPECT_EQ(screenModeIndex, 3);
  EXPECT_EQ(fullscreen, 255);

  test::ActInNextWindow({{38}, {'C', /*Alt=*/true}});  // Up, Alt+C
  EXPECT_FALSE(RunOptionsDialog(screenModeIndex, fullscreen));
  EXPECT_EQ(screenModeIndex, 2);

  test::ActInNextWindow({{0}});  // closing the window
  EXPECT_FALSE(RunOptionsDialog(screenModeIndex, fullscreen));
}

}  // namespace
}  // namespace vanu
