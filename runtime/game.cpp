#include "runtime/game.h"

#include <cstdlib>

#include "app/app_state.h"
#include "audio/audio_output.h"
#include "audio/synthesizer.h"
#include "commands/web_open.h"
#include "core/fatal.h"
#include "expr/machine.h"
#include "models/live_models.h"
#include "models/model.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/input.h"
#include "platform/options_dialog.h"
#include "platform/screen_modes.h"
#include "platform/watchdog.h"
#include "platform/window.h"
#include "render/draw_models.h"
#include "render/drawing.h"
#include "render/render_state.h"

namespace vanu {

static void StartInWindow(TJApplication& app, const TGameSwitches& switches);

static bool FrameCallback(void* app) { return FrameStep(*static_cast<TJApplication*>(app)); }

void RunGame(TJApplication& app, const TGameSwitches& switches) {
  StartWatchdog();
  StartGame(app, switches);
  RunMessageLoop(&FrameCallback, &app, &app.EscapeQuits);
  StopWatchdog();
}

void StartGame(TJApplication& app, const TGameSwitches& switches) {
  if (!ModelContext.Models) BeginLiveModels();
  StartUp(app, switches);
  app.Update();
  ExecuteAll(app.OnBegin);
}

// A fatal error during the game closes what StartUp opened before the
// process exits.
static void CloseOnFatalError() {
  if (TheApplication) ClosePlatform(*TheApplication);
}

void StartUp(TJApplication& app, const TGameSwitches& switches) {
  SetFatalErrorCleanup(&CloseOnFatalError);
  PlatformInit();
  app.PlatformClosed = false;
  app.Fullscreen = FullscreenFromSwitches(app.Fullscreen != 0, switches) ? 255 : 0;
  // Cancelling the options dialog is the player's way to leave: no message.
  if (app.AskDisplayOptions && !RunOptionsDialog(app.ScreenModeIndex, app.Fullscreen))
    std::exit(0);
  TScreenMode size = app.RequestedWindowSize();
  CreateGameWindow(size.Width, size.Height, app.Fullscreen != 0, app.Caption);
  ShowMouseCursor(app.CursorVisible != 0);
  StartInWindow(app, switches);
}

// What StartUp does once the window is open: the render state, pacing and
// sound of the game.
static void StartInWindow(TJApplication& app, const TGameSwitches& switches) {
  // Also loads the extension entry points.
  InitRenderState();
  app.UpdateViewport(ScreenWidth(), ScreenHeight());
  app.TargetFrameRate = ChooseTargetFrameRate(app.FramePacing, app.PacedRate,
                                              DisplayRefreshRate(), app.TargetFrameRate);
  app.NoSound = switches.NoSound || !StartAudioOutput();
}

void ReplaceGame(TJApplication* old, TJApplication& next, const TGameSwitches& switches) {
  const bool cursorVisible = old->CursorVisible != 0;
  next.Fullscreen = old->Fullscreen;
  TheApplication = old;
  EndModels(*old);
  ShutdownWebRequests();
  // Before the component tree goes: the voices read their sounds' samples.
  StopAudioOutput();
  DestroyComponent(old);
  // What the old game left in process-wide state goes with it, so the next
  // starts as the first did.
  ResetModelContext();
  ResetExpressionMachine();
  // The next game's mixer wrote its settings when it was read.
  const TMixerSettings nextMixer = Synthesizer.Settings;
  Synthesizer.Reset();
  Synthesizer.Settings = nextMixer;
  TheApplication = &next;
  next.PlatformClosed = false;
  if (cursorVisible != (next.CursorVisible != 0)) ShowMouseCursor(next.CursorVisible != 0);
  StartClock();
  BeginLiveModels();
  StartInWindow(next, switches);
  next.Update();
  ExecuteAll(next.OnBegin);
}

int32_t ChooseTargetFrameRate(uint8_t framePacing, int32_t pacedRate, int32_t displayRate,
                              int32_t current) {
  int32_t rate = current;
  if (framePacing == fpDisplayRefresh) rate = displayRate;
  if (framePacing == fpFixedRate) rate = pacedRate;
  return rate < 10 || rate > 200 ? 60 : rate;
}

static void MeasureFrameRate(TJApplication& app) {
  ++app.FrameCount;
  const float elapsed = app.Time - app.LastFpsTime;
  if (elapsed > 1.0f) {
    app.FramesPerSecond = static_cast<float>(app.FrameCount) / elapsed;
    app.FrameCount = 0;
    app.LastFpsTime = app.Time;
  }
}

void AdvanceClock(TJApplication& app) {
  ClockStep(app.Clock, GetTime());
  app.DeltaTime = app.Clock.DeltaTime;
  app.Time = app.Clock.Time;
}

bool FrameStep(TJApplication& app) {
  FrameBegins();
  ++app.FrameNumber;
  const bool paced = app.FramePacing != fpUnpaced;
  if (paced) app.NextFrameTime = GetTime() + 1.0f / static_cast<float>(app.TargetFrameRate);
  AdvanceClock(app);
  int32_t x = 0, y = 0;
  GetMousePoint(x, y);
  app.UpdateMousePosition(x, y);
  UpdateStep(app);
  RenderStep(app);
  MeasureFrameRate(app);
  // Whole milliseconds, truncated: the frame may end up to 1 ms early.
  if (paced) SleepMilliseconds(static_cast<int32_t>((app.NextFrameTime - GetTime()) * 1000.0f));
  return !app.Terminate;
}

void UpdateStep(TJApplication& app) {
  TAppState* state = app.CurrentState;
  if (state) state->Update();
  ExecuteAll(app.OnUpdate);
  UpdateAll(app.OnRender);
  if (!state || state->ModelsActive) UpdateModels(*ModelContext.Models);
  if (!state || state->CollisionsActive) CheckCollisions(*ModelContext.CollisionChecks);
  if (!app.NoSound) FlushNotes();
  if (HasCompletedRequests()) RunCompletedRequests();
}

void RenderStep(TJApplication& app) {
  for (int32_t pass = 0; pass < app.PassCount; ++pass) {
    if (InterruptRequested()) AnswerInterrupt(&app);  // PassCount may be 2^31 - 1
    app.PassIndex = pass;
    ExecuteAll(app.OnPassStart);
    // A pass that starts inside a render target draws on into it, at the
    // target's viewport and without clearing what it holds.
    const bool toWindow = !RenderState.ActiveRenderTarget;
    if (toWindow) app.UpdateViewport(ScreenWidth(), ScreenHeight());
    app.LoadProjection();
    // The camera lives in the projection matrix, so the model-view matrix
    // holds only what the render lists do.
    ApplyRotation(app.CameraRotation);
    gl.Translatef(-app.CameraPosition.x, -app.CameraPosition.y, -app.CameraPosition.z);
    gl.MatrixMode(GL_MODELVIEW);
    gl.LoadIdentity();
    if (app.NoClear == 0 && toWindow) {
      gl.ClearColor(app.ClearColor.r, app.ClearColor.g, app.ClearColor.b, 0.0f);
      gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // A directional light: w = 0.
    const TVector3F& l = app.LightPosition;
    const GLfloat light[4] = {l.x, l.y, l.z, 0.0f};
    gl.Lightfv(GL_LIGHT0, GL_POSITION, light);
    // Every pass starts from the default material, assuming nothing of what
    // the previous pass (or a render target) left, and ends back on it.
    ResetRenderState();
    DrawModels(*ModelContext.Models, *ModelContext.RenderList);
    gl.PushMatrix();
    ExecuteAll(app.OnRender);
    if (app.CurrentState) ExecuteAll(app.CurrentState->OnRender);
    gl.PopMatrix();
    RestoreDefaultMaterial();
  }
  gl.Flush();
  SwapFrameBuffers();
}

void EndModels(TJApplication& app) {
  app.Terminate = true;
  EndLiveModels();
}

void ClosePlatform(TJApplication& app) {
  app.Terminate = true;
  StopWatchdog();
  // Fetches still under way end here, so none is left running while the
  // component tree is destroyed; also when the window never opened, since
  // lists may run without it.
  ShutdownWebRequests();
  if (app.PlatformClosed) return;
  ShutdownPlatform();
  // Before the component tree goes: the voices read their sounds' samples.
  StopAudioOutput();
  app.PlatformClosed = true;
}

void DestroyApplication(TJApplication* app) {
  EndModels(*app);
  ClosePlatform(*app);
  DestroyComponent(app);
  if (TheApplication == app) TheApplication = nullptr;
}

}  // namespace vanu
