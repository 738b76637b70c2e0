// Headless runs: the game without a screen, on a virtual clock, for a fixed
// number of frames, with chosen frames written as PNG files and, when asked,
// the sound as a WAV file. The same project and frame count always give the
// same pictures and the same sound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/command_line.h"
#include "platform/input.h"
#include "platform/output_file.h"
#include "runtime/key_script.h"

namespace vanu {

struct THeadlessRun {
  int32_t Frames = 60;               // frames to run
  float FramesPerSecond = 60;        // the clock advances 1 / this before each frame
  std::vector<int32_t> SavedFrames;  // frame numbers, from 0, to write as PNG
  std::string OutputDir = ".";       // created when missing
  std::string WavPath;               // when set, the run's sound is written there
  std::string GifPath;               // when set, an animated GIF of the run is written there
  std::vector<TInputChange> Input;   // scripted input (--keys), in frame order
  std::vector<TRunFile> ReadFiles;   // what the run reads (the project): no output may lead there
  TGameSwitches Switches;            // the player's: "-s" makes the run silent
  // Called after each frame with the number of frames run so far.
  std::function<void(int32_t framesRun)> Progress;
};

// Runs app as the player would (start-up, content, OnBegin, frames, under
// the watchdog) in a hidden window on the platform's headless terms (off-screen, never full
// screen, the options dialog accepted as it is), on the virtual clock
// advanced by one step before each frame, for run.Frames frames or until
// Terminate.
// Each frame in SavedFrames is written as OutputDir/frame_NNNNN.png, the
// picture as it is when its buffers are swapped. The scripted Input of each
// frame is made just before it runs, and the pointer is where the script
// put it, never where the desktop's is. No sound device is opened: the sound
// is mixed on the virtual clock, each frame's time step before the frame
// runs, whether or not it is written (mixing draws from the random
// generator, as the device's refill does, so the game's sequence is the
// same either way); with a WavPath the WAV holds exactly what the device
// would have played over the run (starting with the 50 ms of silence the
// device's ring holds before its first refill). Returns the paths written:
// the frames in order, then the WAV. Each file is written all or nothing
// (platform/output_file.h): a run that fails leaves every file as it was.
// An output that leads to an input or to another output, a file that
// cannot be written, or a sound too long for a WAV file: FatalError.
std::vector<std::string> RunHeadless(TJApplication* app, const THeadlessRun& run);

// What is wrong with the files the run would write: one that leads to an
// input, or two that lead to one file. Empty when nothing is.
std::string CheckHeadlessOutputs(const THeadlessRun& run);

// The file a headless run writes for frame `frame`.
std::string HeadlessFramePath(const std::string& outputDir, int32_t frame);

// The slowest virtual clock: a frame is at most a second of game time, so
// one frame's sound, and the run's, stay in proportion to the frames asked
// for.
inline constexpr float MinFramesPerSecond = 1;

}  // namespace vanu
