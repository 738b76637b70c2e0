// The frame driver: the top of the engine. It starts the platform and the
// game, steps every subsystem once per frame in a fixed order, draws the
// render passes, and shuts everything down again. Subsystems never call up
// into it: what they need of the frame (time, delta time, quitting) they read
// from the application's data below them, and the live models from their own
// subsystem's state.
#pragma once

#include <cstdint>

#include "app/application.h"
#include "platform/command_line.h"

namespace vanu {

// StartGame, then the message loop with FrameStep until the window closes
// or Terminate is set, all under the watchdog (platform/watchdog.h).
void RunGame(TJApplication& app, const TGameSwitches& switches);
// Everything before the first frame: the live models (when not yet begun),
// StartUp, the content update, OnBegin.
void StartGame(TJApplication& app, const TGameSwitches& switches = {});
// Opens the platform and the window from the project's settings and the
// player's switches, sets up the render state, chooses the frame rate and,
// unless the switches ask for no sound, starts the audio output.
void StartUp(TJApplication& app, const TGameSwitches& switches = {});
// One frame: clock, mouse, update, render, frame rate, pacing. Returns false
// once Terminate is set. The watchdog's frame limit counts from its start.
bool FrameStep(TJApplication& app);
// The game clock to the platform's time: the application's Time and
// DeltaTime for the frame about to run.
void AdvanceClock(TJApplication& app);
// The current state's lists, then OnUpdate, then the per-frame work of the
// render commands in OnRender, then the models' update and the collision
// checks unless the current state switches them off, then the start of the
// notes queued during the frame unless sound is off, then the OnResponse
// lists of the web fetches answered since the last frame.
void UpdateStep(TJApplication& app);
// Every render pass (projection and camera, clear, light, the default
// material, the models, the application's and the state's render lists,
// back to the default material), then one flush and buffer swap.
void RenderStep(TJApplication& app);
// Replaces the running game `old` with `next`, a game not yet started, in
// the same window: ends and destroys old as DestroyApplication does but
// leaves the platform and the window open (its size, place and full-screen
// mode stay), resets what a game leaves in process-wide state (live models,
// the expression machine, the synthesiser), then starts next as StartGame
// does, with the clock from 0. TheApplication is next afterwards.
void ReplaceGame(TJApplication* old, TJApplication& next, const TGameSwitches& switches);
// Sets Terminate, stops the watchdog and ends the web fetches in flight; the first call also
// shuts the platform (window and context) down and stops the audio output.
void ClosePlatform(TJApplication& app);
// Sets Terminate and ends the live models (no OnRemove list runs) and the
// collision checks; later calls do nothing.
void EndModels(TJApplication& app);

// Ends the application: ends the live models while the component tree and
// the OpenGL context they may use still exist, closes the platform, so no
// frame, sound or OpenGL work touches components while they are destroyed,
// then destroys the component tree and clears TheApplication.
void DestroyApplication(TJApplication* app);

// The pacing rate StartUp picks: the display's refresh rate for style 0,
// PacedRate for style 2, `current` for style 1; a rate outside 10..200
// becomes 60.
int32_t ChooseTargetFrameRate(uint8_t framePacing, int32_t pacedRate, int32_t displayRate,
                              int32_t current);

}  // namespace vanu
