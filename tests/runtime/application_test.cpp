/*
 * Checks the application component without a real window. The GL calls are captured by
 * TGLRecorder, so rendering is checked as an exact sequence of calls. Time comes from a virtual
 * clock, and swaps are counted through the platform's before-swap hook. The tests cover the
 * property table, window sizing from the screen-mode table, frame-rate choice, command-line
 * switches, letterboxed viewports, the mapping of mouse pixels to -1..1, and the update, render
 * and frame steps. Most tests set public fields on App and then call one step, so a test depends
 * only on the fields it sets.
 */
#include "app/application.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/screen_modes.h"
#include "platform/window.h"
#include "render/render_init.h"
#include "runtime/game.h"
#include "support/gl_recorder.h"
#include "tests/app/app_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// The table is checked by position, so adding, removing or reordering a property breaks stream
// compatibility and this test.
TEST_F(AppTest, PropertiesKeepTheirStreamOrderKindsAndDefaults) {
  struct Expected {
    const char* Name;
    TPropertyKind Kind;
  };
  const Expected expected[] = {
      {"RefId", pkInteger},         {"OnBegin", pkComponentList},   {"States", pkComponentList},
      {"OnUpdate", pkComponentList}, {"OnRender", pkComponentList}, {"OnPassStart", pkComponentList},
      {"Content", pkComponentList}, {"Caption", pkString},          {"DeltaTime", pkFloat},
      {"Time", pkFloat},            {"FramesPerSecond", pkFloat},   {"PassIndex", pkInteger},
      {"OtherCategory", pkInteger}, {"MousePosition", pkVector3F},  {"NoClear", pkInteger},
      {"PassCount", pkInteger},     {"ClearColor", pkColorF},       {"Fullscreen", pkBoolean},
      {"FramePacing", pkByte},      {"PacedRate", pkInteger},       {"ScreenModeIndex", pkByte},
      {"AskDisplayOptions", pkBoolean}, {"WindowWidth", pkInteger}, {"WindowHeight", pkInteger},
      {"CameraPosition", pkVector3F}, {"CameraRotation", pkVector3F}, {"LightPosition", pkVector3F},
      {"AspectMode", pkByte},       {"AspectRatio", pkFloat},       {"FOV", pkFloat},
      {"ClipNear", pkFloat},        {"ClipFar", pkFloat},           {"CursorVisible", pkBoolean},
      {"EscapeQuits", pkBoolean},
  };
  TJPropertyList& props = GetProperties(App);
  // ASSERT, not EXPECT: the loop indexes expected by i, so a wrong count would read past the
  // array.
  ASSERT_EQ(props.Count, 34);
  for (int32_t i = 0; i < props.Count; ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_STREQ(props.Get(i)->Name, expected[i].Name);
    EXPECT_EQ(props.Get(i)->Kind, expected[i].Kind);
    // Only the seven entries from DeltaTime to NoClear (indices 8 to 14) are marked not stored.
    EXPECT_EQ(props.Get(i)->NotStored, i >= 8 && i <= 14);  // the run-time values
  }
  EXPECT_EQ(App->PassCount, 1);
  EXPECT_EQ(App->ScreenModeIndex, 2);
  EXPECT_EQ(App->EscapeQuits, 255);
  EXPECT_EQ(App->FOV, 45.0f);
  EXPECT_EQ(App->ClipNear, 0.1f);
  EXPECT_EQ(App->ClipFar, 100.0f);
  EXPECT_EQ(App->CameraPosition.z, 10.0f);
  EXPECT_EQ(App->LightPosition.z, 1.0f);
  EXPECT_EQ(App->CurrentState, nullptr);
}

TEST_F(AppTest, RequestedWindowSizeFallsBackToTheScreenModeTable) {
  struct Case {
    int32_t Width, Height;
    uint8_t ModeIndex;
    int32_t ExpectedWidth, ExpectedHeight;
  };
  const Case cases[] = {
      {640, 480, 2, 640, 480},          // both positive: taken as they are
      {100000, 100000, 2, 100000, 100000},  // the window system clamps to the desktop
      {0, 480, 3, 1024, 768},           // one missing: the table
      {-640, -480, 1, 640, 480},        // negative: the table
      {0, 0, 0, -1, -1},                // mode 0: the desktop
      {0, 0, 200, 800, 600},            // past the table: 800 x 600
  };
  // Both sizes positive are used as given. Otherwise ScreenModeIndex picks a row of the table:
  // index 0 gives -1 x -1 and an index past the table gives 800 x 600.
  for (const Case& c : cases) {
    App->WindowWidth = c.Width;
    App->WindowHeight = c.Height;
    App->ScreenModeIndex = c.ModeIndex;
    const TScreenMode size = App->RequestedWindowSize();
    EXPECT_EQ(size.Width, c.ExpectedWidth) << c.Width << "x" << c.Height;
    EXPECT_EQ(size.Height, c.ExpectedHeight) << c.Width << "x" << c.Height;
  }
}

// The rules these cases pin down are as follows. Style 2 uses PacedRate when it lies from 10 to
// 200 and 60 otherwise (5 and 201 give 60). Style 0 uses the display rate, or 60 when it is 0.
// Styles 1 and 7 keep Current, but style 1 with Current 0 gets 60.
TEST(ChooseTargetFrameRate, PicksTheRateByStyleAndFallsBackTo60) {
  struct Case {
    uint8_t Style;
    int32_t PacedRate, DisplayRate, Current, Expected;
  };
  const Case cases[] = {
      {2, 5, 75, 60, 60},    {2, 200, 75, 60, 200}, {2, 201, 75, 60, 60}, {2, 10, 75, 60, 10},
      {0, 5, 75, 60, 75},    {0, 5, 0, 60, 60},  // Xvfb and off-screen report no rate
      {1, 5, 75, 60, 60},    {1, 5, 75, 0, 60},  // unpaced: left as it is
      {7, 100, 75, 30, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseTargetFrameRate(c.Style, c.PacedRate, c.DisplayRate, c.Current), c.Expected)
        << "style " << int{c.Style} << " paced " << c.PacedRate << " display " << c.DisplayRate;
}

// The windowed switch wins over the fullscreen one in either order, and long spellings such as
// -fullscreen count. Without switches, the project's own setting stands.
TEST(CommandLineSwitches, WindowedWinsAndLongWordsCount) {
  struct Case {
    std::vector<const char*> Args;
    bool ProjectFullscreen, Expected;
  };
  const Case cases[] = {
      {{"vanu", "/f"}, false, true},
      {{"vanu", "/f", "/w"}, false, false},
      {{"vanu", "-w", "-f"}, true, false},
      {{"vanu", "-fullscreen"}, false, true},
      {{"vanu", "my-fine-game.dat"}, false, false},  // the project file is not scanned
      {{"vanu", "game.dat"}, true, true},
  };
  for (const Case& c : cases) {
    const TGameSwitches switches = ReadGameSwitches(std::vector<std::string>(c.Args.begin(), c.Args.end()));
    EXPECT_EQ(FullscreenFromSwitches(c.ProjectFullscreen, switches), c.Expected) << c.Args.back();
  }
}

// One viewport case: the window size, the aspect mode and ratio, then the expected viewport
// rectangle and ActualViewportRatio.
struct ViewportCase {
  int32_t Width, Height;
  uint8_t Mode;
  float Ratio;
  int32_t X, Y, ViewportWidth, ViewportHeight;
  float ActualRatio;
};

TEST_F(AppTest, UpdateViewportFitsTheRatioIntoTheWindow) {
  // Worked values. In mode 3, 1024 / 1.7777778 = 576 and (768 - 576) / 2 = 96. In mode 2, 1080 * 4
  // / 3 = 1440 and (1920 - 1440) / 2 = 240. In the unknown mode the previous ratio is kept: 800 /
  // 1.6666666 = 480 and (600 - 480) / 2 = 60.
  const ViewportCase cases[] = {
      {1024, 768, 3, 0, 0, 96, 1024, 576, 1.7777778f},   // 16:9 in 4:3: bars above and below
      {800, 600, 0, 0, 0, 0, 800, 600, 1.3333334f},      // mode 0 fills the window
      {1920, 1080, 2, 0, 240, 0, 1440, 1080, 1.3333334f},// 4:3 in 16:9: bars left and right
      {800, 600, 1, 2.0f, 0, 100, 800, 400, 2.0f},       // the project's own ratio
      {101, 100, 1, 1.0f, 0, 0, 100, 100, 1.0f},         // 0.5 rounds to even: 0
      {103, 100, 1, 1.0f, 2, 0, 100, 100, 1.0f},         // 1.5 rounds to even: 2
      {800, 600, 9, 0, 0, 60, 800, 480, 1.6666666f},     // unknown mode: previous ratio
  };
  for (const ViewportCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " mode " << int{c.Mode});
    // A new recorder in each case, so each case's check sees only its own glViewport call.
    TGLRecorder recorder;
    App->AspectMode = c.Mode;
    App->AspectRatio = c.Ratio;
    // Gives every case the same previous ratio, which the unknown-mode case must keep.
    App->ActualViewportRatio = 1.6666666f;
    App->UpdateViewport(c.Width, c.Height);
    EXPECT_EQ(App->ActualViewportRatio, c.ActualRatio);
    EXPECT_THAT(recorder.CallsTo("glViewport"),
                ElementsAre(GLCall("glViewport", {double(c.X), double(c.Y), double(c.ViewportWidth),
                                                  double(c.ViewportHeight)})));
    EXPECT_EQ(App->ViewportX, c.X);
    EXPECT_EQ(App->ViewportHeight, c.ViewportHeight);
  }
}

TEST_F(AppTest, MousePositionMapsViewportCornersAndClampsOutside) {
  struct Case {
    int32_t X, Y;
    float ExpectedX, ExpectedY;
  };
  App->ViewportWidth = 800;
  App->ViewportHeight = 600;
  // Pixels map as x = 2 * px / width - 1 and y = 1 - 2 * py / height. For the bottom row, py = 599
  // gives 1 - 1198 / 600, which equals 2 / 600 - 1.
  const float bottom = 1.0f / 600.0f * 2.0f - 1.0f;
  const float right = 799.0f / 800.0f * 2.0f - 1.0f;
  const Case cases[] = {
      {0, 0, -1.0f, 1.0f},           // top-left pixel
      {799, 599, right, bottom},     // bottom-right pixel
      {400, 300, 0.0f, 0.0f},        // centre
      {-50, 900, -1.0f, bottom},     // outside: clamped to the viewport
      {5000, -3, right, 1.0f},
  };
  // Outside points are clamped to the last pixel inside, so -50 acts as column 0 and 900 as row
  // 599.
  for (const Case& c : cases) {
    App->UpdateMousePosition(c.X, c.Y);
    EXPECT_EQ(App->MousePosition.x, c.ExpectedX) << c.X << "," << c.Y;
    EXPECT_EQ(App->MousePosition.y, c.ExpectedY) << c.X << "," << c.Y;
    EXPECT_EQ(App->MousePosition.z, 0.0f);
  }
  // With bars the viewport's own corner is (-1, 1).
  App->ViewportX = 10;
  App->ViewportY = 96;
  // The position is taken relative to ViewportX and ViewportY, so the viewport's first pixel maps
  // to (-1, 1), whatever the bars.
  App->UpdateMousePosition(10, 96);
  EXPECT_EQ(App->MousePosition.x, -1.0f);
  EXPECT_EQ(App->MousePosition.y, 1.0f);
}

// The verbs in the log show which call each list got: in UpdateStep, OnUpdate commands log execute
// and OnRender commands log update. The current state's lists run before the application's.
TEST_F(AppTest, UpdateStepRunsTheStateThenTheApplicationLists) {
  TAppState* state = AddState();
  AddLog(state->OnUpdate, 1);
  AddLog(state->OnRender, 2);
  AddLog(App->OnUpdate, 3);
  AddLog(App->OnRender, 4);
  UpdateStep(*App);
  // With no current state, only the application's own lists run.
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 3", "update 4"));  // no state active
  TLoggingCommand::Log.clear();
  App->CurrentState = state;
  UpdateStep(*App);
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 1", "update 2", "execute 3", "update 4"));
}

// Counts SwapFrameBuffers calls through the platform's before-swap hook.
class FrameTest : public AppTest {
 protected:
  // The hook counts swaps into Swaps. Aspect mode 2 fixes the ratio at 4:3, so no window size is
  // read.
  FrameTest() {
    SetBeforeSwapHook([](void* count) { ++*static_cast<int*>(count); }, &Swaps);
    App->AspectMode = 2;  // a fixed ratio, so no window is needed
    InitRender();
  }
  // The hook holds a pointer to Swaps, so it must be cleared before the fixture is destroyed.
  ~FrameTest() override { SetBeforeSwapHook(nullptr, nullptr); }
  int Swaps = 0;
};

TEST_F(FrameTest, OnePassSetsProjectionCameraClearLightAndTheDefaultMaterial) {
  App->ClearColor = {0.25f, 0.5f, 0.75f, 1.0f};
  App->CameraPosition = {1, 2, 3};
  TGLRecorder recorder;
  // The recorder's list is emptied so that it holds only RenderStep's calls.
  recorder.Calls.clear();
  RenderStep(*App);
  // The frustum's half-height is tan(FOV / 2) * ClipNear: tan(22.5 degrees) * 0.1 is about
  // 0.041421. The half-width is that times the 4:3 ratio. Both are computed in float, as the step
  // under test does.
  const double top = std::tan(45.0f * std::numbers::pi_v<float> / 360.0f) * 0.1f;
  const double right = static_cast<float>(top) * 1.3333334f;
  EXPECT_THAT(recorder.Calls,
              ElementsAre(GLCall("glViewport", {0, 0, 0, 0}),
                          GLCall("glMatrixMode", {GL_PROJECTION}), GLCall("glLoadIdentity"),
                          GLCall("glFrustum", {-right, right, -top, top, 0.1f, 100.0f}),
                          GLCall("glTranslatef", {-1, -2, -3}),
                          GLCall("glMatrixMode", {GL_MODELVIEW}), GLCall("glLoadIdentity"),
                          GLCall("glClearColor", {0.25, 0.5, 0.75, 0}),
                          GLCall("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
                          GLCall("glLightfv", {GL_LIGHT0, GL_POSITION}, {0, 0, 1, 0}),
                          // Every state of the default material, then the models and lists.
                          GLCall("glColor3fv", {}, {1, 1, 1}), GLCall("glShadeModel", {GL_SMOOTH}),
                          GLCall("glLineWidth", {4}), GLCall("glEnable", {GL_LIGHTING}),
                          GLCall("glDepthFunc", {GL_LEQUAL}), GLCall("glDepthMask", {1}),
                          GLCall("glEnable", {GL_CULL_FACE}), GLCall("glDisable", {GL_BLEND}),
                          GLCall("glUseProgram", {0}), GLCall("glPushMatrix"), GLCall("glPopMatrix"),
                          // Back to the default material from the one current.
                          GLCall("glColor3fv", {}, {1, 1, 1}), GLCall("glFlush")));
  // The whole frame ends in exactly one swap.
  EXPECT_EQ(Swaps, 1);
}

TEST_F(FrameTest, CameraRotationsInDegreesSkippingZeroAngles) {
  struct Case {
    TVector3F Rotation;
    std::vector<TGLCall> Rotations;
  };
  // Rotations are in turns: 0.25 gives 90 degrees, 0.5 gives 180 and -0.125 gives -45. A zero
  // component gives no glRotatef at all.
  const Case cases[] = {
      {{0, 0, 0}, {}},
      {{0.25f, 0, 0.5f}, {GLCall("glRotatef", {90, 1, 0, 0}), GLCall("glRotatef", {180, 0, 0, 1})}},
      {{0, -0.125f, 0}, {GLCall("glRotatef", {-45, 0, 1, 0})}},
  };
  for (const Case& c : cases) {
    App->CameraRotation = c.Rotation;
    TGLRecorder recorder;
    RenderStep(*App);
    EXPECT_THAT(recorder.CallsTo("glRotatef"), ElementsAreArray(c.Rotations));
    // Rotations come before the camera translation, all in the projection.
    const std::vector<std::string> names = recorder.Names();
    const auto frustum = std::find(names.begin(), names.end(), "glFrustum");
    const auto translate = std::find(names.begin(), names.end(), "glTranslatef");
    // The rotations sit between glFrustum and glTranslatef. With two rotations, glTranslatef is
    // three calls after glFrustum.
    EXPECT_EQ(translate - frustum, static_cast<long>(c.Rotations.size()) + 1);
  }
}

TEST_F(FrameTest, NoClearSkipsTheClear) {
  // Any nonzero NoClear drops both glClearColor and glClear.
  App->NoClear = 1;
  TGLRecorder recorder;
  RenderStep(*App);
  EXPECT_TRUE(recorder.CallsTo("glClear").empty());
  EXPECT_TRUE(recorder.CallsTo("glClearColor").empty());
}

TEST_F(FrameTest, EveryPassRunsItsListsAndTheFrameSwapsOnce) {
  struct Case {
    int32_t PassCount;
    int Passes;
  };
  TAppState* state = AddState();
  AddLog(App->OnPassStart, 1);
  // Follows the log command in OnPassStart and records App->PassIndex each time that list runs, so
  // the pass indices are 0, 1, and so on.
  Make(RecordAppId, App->OnPassStart);
  AddLog(App->OnRender, 2);
  AddLog(state->OnRender, 3);
  App->CurrentState = state;
  // A PassCount of zero or below runs no pass, yet the frame is still flushed and swapped once.
  for (const Case c : {Case{2, 2}, Case{0, 0}, Case{-4, 0}}) {
    SCOPED_TRACE(c.PassCount);
    App->PassCount = c.PassCount;
    Swaps = 0;
    TLoggingCommand::Log.clear();
    TRecordApp::PassIndices.clear();
    TGLRecorder recorder;
    RenderStep(*App);
    std::vector<std::string> expected;
    std::vector<int32_t> passIndices;
    for (int pass = 0; pass < c.Passes; ++pass) {
      expected.insert(expected.end(), {"execute 1", "execute 2", "execute 3"});
      passIndices.push_back(pass);
    }
    EXPECT_EQ(TLoggingCommand::Log, expected);
    EXPECT_EQ(TRecordApp::PassIndices, passIndices);
    // The screen is cleared once per pass, not once per frame.
    EXPECT_EQ(static_cast<int>(recorder.CallsTo("glClear").size()), c.Passes);
    EXPECT_EQ(recorder.CallsTo("glFlush").size(), 1u);
    EXPECT_EQ(Swaps, 1);
  }
}

// The first 16 frames each take 1/16 s, so FramesPerSecond stays 0 until a full second has passed
// since LastFpsTime. The 17th frame, at 1.0625 s, measures 17 / 1.0625 = 16, resets FrameCount and
// moves LastFpsTime to the current time.
TEST_F(FrameTest, FrameStepRunsOnTheClockAndMeasuresTheRateAfterOneSecond) {
  UseVirtualClock(true);
  App->FramePacing = 2;
  App->TargetFrameRate = 50;
  AddLog(App->OnUpdate, 1);
  TGLRecorder recorder;
  // 16 frames a second: steps of 1/16 s are exact in binary.
  for (int frame = 1; frame <= 16; ++frame) {
    AdvanceVirtualClock(1.0 / 16);
    EXPECT_TRUE(FrameStep(*App));
    EXPECT_EQ(App->FramesPerSecond, 0.0f) << "frame " << frame;  // the first second
  }
  EXPECT_EQ(App->Time, 1.0f);
  EXPECT_EQ(App->DeltaTime, 0.0625f);
  // After 16 steps, Time is 1.0, so the next paced frame is due 1/50 s later, at 1.02.
  EXPECT_EQ(App->NextFrameTime, 1.0f + 1.0f / 50.0f);  // set from the time before the step
  AdvanceVirtualClock(1.0 / 16);
  // Terminate is set before the step, yet that frame still updates and swaps, as the counts of 17
  // show; FrameStep then returns false.
  App->Terminate = true;
  EXPECT_FALSE(FrameStep(*App));
  EXPECT_EQ(App->FramesPerSecond, 16.0f);  // 17 frames in 1.0625 s
  EXPECT_EQ(App->FrameCount, 0);
  EXPECT_EQ(App->LastFpsTime, 1.0625f);
  EXPECT_EQ(TLoggingCommand::Log.size(), 17u);
  EXPECT_EQ(Swaps, 17);
  // Puts the real clock back so later tests do not run on virtual time.
  UseVirtualClock(false);
}

}  // namespace
}  // namespace vanu::test
