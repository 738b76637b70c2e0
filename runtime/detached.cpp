/*
 * Runs a game headless: StartDetached sets the clock, screen size and render state before the
 * first update and OnBegin, StepDetached then runs one frame per call, and EndDetached destroys
 * the application and undoes that setup.
 */
#include "runtime/detached.h"

#include "app/load_application.h"
#include "core/command.h"
#include "expr/machine.h"
#include "models/live_models.h"
#include "models/model.h"
#include "platform/window.h"
#include "platform/clock.h"
#include "platform/watchdog.h"
#include "render/render_state.h"
#include "runtime/game.h"

namespace vanu {

void StartDetached(TJApplication& app, int32_t width, int32_t height) {
  // Live models are begun only when the context holds none yet.
  if (!ModelContext.Models) BeginLiveModels();
  UseVirtualClock(true);
  SetScreenSizeWithoutWindow(width, height);
  app.PlatformClosed = true;  // nothing to close
  app.NoSound = true;
  InitRenderState();
  app.UpdateViewport(width, height);
  app.Update();
  ExecuteAll(app.OnBegin);
}

TJApplication* StartDetachedFile(const std::string& path, int32_t width, int32_t height) {
  TProjectSources sources;
  sources.ProjectFile = path;
  TJApplication* app = LoadApplication(sources);
  StartDetached(*app, width, height);
  return app;
}

bool StepDetached(TJApplication& app, double seconds) {
  // The frame begins before the clock moves, so the watchdog's frame limit also covers the
  // advance, update and render that follow.
  FrameBegins();
  AdvanceVirtualClock(seconds);
  AdvanceClock(app);
  UpdateStep(app);
  RenderStep(app);
  return !app.Terminate;
}

void EndDetached(TJApplication* app) {
  DestroyApplication(app);
  ResetModelContext();
  ResetExpressionMachine();
  UseVirtualClock(false);
  SetScreenSizeWithoutWindow(0, 0);
}

}  // namespace vanu
