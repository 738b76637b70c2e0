#include "tools/live_run.h"

#include "platform/error_box.h"
#include "platform/file_watch.h"
#include "platform/gl.h"
#include "platform/watchdog.h"
#include "platform/window.h"
#include "render/render_text.h"
#include "runtime/game.h"
#include "tools/pack.h"
#include "tools/text/project_builder.h"
#include "tools/text/project_input.h"

namespace vanu {

namespace {

// The project built and read as a game that has not started. Null, with
// `error` set, when it does not build; what the playing game owns outside
// its tree (TGameGlobals) is then put back.
TJApplication* BuildGame(const std::string& path, std::vector<std::string>& files, std::string& error,
                         std::ostream& err) {
  const TGameGlobals playing = KeepGameGlobals();
  std::vector<uint8_t> block;
  std::vector<std::string> warnings;
  if (BuildProjectFile(path, block, error, &warnings, &files)) {
    error = GameRootProblem(path, block);
    if (error.empty() && !CheckProjectBlock(block, error)) error = path + ": " + error;
  }
  if (!error.empty()) {
    RestoreGameGlobals(playing);
    return nullptr;
  }
  for (const std::string& warning : warnings) err << warning << "\n";
  return ReadGame(block);
}

void WatchProject(TLiveRun& run, std::vector<std::string> files) {
  files.insert(files.begin(), run.ProjectPath);
  WatchFiles(run.Watch, files);
}

// Draws the build's message over the finished frame.
void FrameFinished(void* data) {
  auto& run = *static_cast<TLiveRun*>(data);
  if (!run.Message.empty()) DrawMessageOverlay(run.Message);
  if (run.FrameDrawn) run.FrameDrawn();
}

// A watched file changed: the game is built again and replaces the one
// playing, or stays, with the message saying why.
void Rebuild(TLiveRun& run, std::ostream& err) {
  std::vector<std::string> files;
  std::string error;
  TJApplication* next = BuildGame(run.ProjectPath, files, error, err);
  if (!next) {
    run.Message = error + "\n\nThe last good build plays on until the project builds again.";
    err << "vanu-tool run: " << error << "\n";
    return;
  }
  ReplaceGame(run.Game, *next, run.Switches);
  run.Game = next;
  if (!run.Message.empty()) err << "vanu-tool run: " << run.ProjectPath << " builds again\n";
  run.Message.clear();
  WatchProject(run, files);
}

struct TLoop {
  TLiveRun* Run;
  std::ostream* Err;
};

bool LoopFrame(void* data) {
  auto& loop = *static_cast<TLoop*>(data);
  return LiveFrame(*loop.Run, *loop.Err);
}

}  // namespace

bool StartLiveRun(TLiveRun& run, std::ostream& err) {
  std::vector<std::string> files;
  std::string error;
  run.Game = BuildGame(run.ProjectPath, files, error, err);
  if (!run.Game) {
    err << "vanu-tool run: " << error << "\n";
    return false;
  }
  WatchProject(run, files);
  if (run.OwnProcess) {
    EnableErrorBoxes();
    LoadOpenGL(OpenGLLibraryName);
  }
  SetBeforeSwapHook(&FrameFinished, &run);
  StartGame(*run.Game, run.Switches);
  run.EscapeQuits = run.Game->EscapeQuits;
  return true;
}

bool LiveFrame(TLiveRun& run, std::ostream& err) {
  if (run.Live && WatchedFilesChanged(run.Watch)) {
    // The rebuild and the new game's start get a frame's time limit of their
    // own, rather than what is left of the last frame's.
    FrameBegins();
    Rebuild(run, err);
  }
  run.EscapeQuits = run.Game->EscapeQuits;
  return FrameStep(*run.Game);
}

void EndLiveRun(TLiveRun& run) {
  SetBeforeSwapHook(nullptr, nullptr);
  if (run.Game) DestroyApplication(run.Game);
  run.Game = nullptr;
}

int RunLive(TLiveRun& run, std::ostream& err) {
  StartWatchdog();
  if (!StartLiveRun(run, err)) {
    StopWatchdog();
    return 1;
  }
  TLoop loop{&run, &err};
  RunMessageLoop(&LoopFrame, &loop, &run.EscapeQuits);
  StopWatchdog();
  EndLiveRun(run);
  return 0;
}

}  // namespace vanu
