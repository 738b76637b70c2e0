// The player: loads one project and runs the game, or with --capture runs it
// headless and writes chosen frames as PNG files (see runtime/headless.h).
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/load_application.h"
#include "core/reader.h"
#include "platform/gl.h"
#include "platform/command_line.h"
#include "platform/error_box.h"
#include "platform/files.h"
#include "platform/frame_capture.h"
#include "player/usage.h"
#include "runtime/game.h"
#include "runtime/headless.h"
#include "runtime/init_subsystems.h"
#include "runtime/player_options.h"
#include "runtime/trace.h"

using namespace vanu;

int main(int argc, char** argv) {
  std::vector<std::string> args = ProcessArguments(argc, argv);
  // First: the switches "-f" and "-s" count anywhere in an argument, and
  // "--max-frame-seconds" holds both.
  TPlayerOptions options;
  const bool capture = TakePlayerOptions(args, options);
  if (TakeUsageArguments(args)) return 0;
  ApplyWatchdogOption(options);
  std::vector<const char*> argPointers;
  for (const std::string& arg : args) argPointers.push_back(arg.c_str());
  SetCommandLine(static_cast<int>(argPointers.size()), argPointers.data());
  if (!capture) EnableErrorBoxes();
  LoadOpenGL(OpenGLLibraryName);
  InitSubsystems();

  TProjectSources sources;
  if (const char* projectFile = CommandLineProjectFile()) sources.ProjectFile = projectFile;
  sources.ExecutablePath = ExecutablePath();
  sources.LooseFile = ExecutableDirectoryPath("vanu.dat");
  LoadApplication(sources);
  SetScreenshotProject(sources.ProjectFile.empty() ? sources.ExecutablePath : sources.ProjectFile);
  if (options.Trace) StartTrace();
  if (capture) {
    // A packed game reads itself.
    THeadlessRun& headless = options.Headless;
    headless.ReadFiles = {{"player", sources.ExecutablePath}};
    headless.ReadFiles.push_back({"project", sources.ProjectFile.empty() ? sources.LooseFile : sources.ProjectFile});
    headless.Switches = options.Switches;
    for (const std::string& path : RunHeadless(TheApplication, headless))
      std::printf("wrote %s\n", path.c_str());
  } else {
    RunGame(*TheApplication, options.Switches);
  }
  DestroyApplication(TheApplication);
  UnloadOpenGL();
  return 0;
}
