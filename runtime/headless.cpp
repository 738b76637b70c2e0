#include "runtime/headless.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio/audio_output.h"
#include "audio/wav_file.h"
#include "core/fatal.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/frame_capture.h"
#include "platform/gif_file.h"
#include "platform/png_file.h"
#include "platform/utf8_path.h"
#include "platform/watchdog.h"
#include "platform/window.h"
#include "runtime/game.h"

namespace vanu {

namespace {

// What the frame callback and the swap hook share during one run.
struct THeadlessCapture {
  TJApplication* App = nullptr;
  const THeadlessRun* Run = nullptr;
  int32_t Frame = 0;  // the frame being stepped
  std::vector<uint8_t> Pixels;
  std::vector<std::string> Written;
  std::vector<int16_t> Sound;  // interleaved stereo: the whole run's when it writes a WAV, else a scratch piece
  size_t NextInput = 0;        // the first scripted change not yet made
  TGifWriter Gif;              // open from the first frame, when the run writes a GIF
};

// The animation shows about 20 frames a second: every GifStep-th frame.
int32_t GifStep(float framesPerSecond) { return std::max(1, int32_t(std::lround(framesPerSecond / 20))); }

void AddGifFrame(THeadlessCapture& capture) {
  const THeadlessRun& run = *capture.Run;
  const int32_t step = GifStep(run.FramesPerSecond);
  if (capture.Frame % step != 0) return;
  const TRunningNote note("writing the GIF \"" + run.GifPath + "\"");
  ReadFramePixels(capture.Pixels);
  if (capture.Frame == 0) {
    const auto delay = int32_t(std::lround(100.0 * step / run.FramesPerSecond));
    if (!capture.Gif.Open(run.GifPath, ScreenWidth(), ScreenHeight(), delay)) FatalError(capture.Gif.Error());
  }
  if (!capture.Gif.AddFrame(capture.Pixels.data())) FatalError(capture.Gif.Error());
}

constexpr int32_t ScratchSoundFrames = 8 * HeadlessStepFrames;

// Sound frames the device plays during the first `frames` frames of a run.
double SoundFramesIn(int32_t frames, float framesPerSecond) {
  return std::floor(double(frames) * OutputRate / framesPerSecond);
}

// Plays the sound of the time step that brought the virtual clock to the
// end of the current frame, as the device and its refill thread would have
// during that step. The frame's own notes start at its FlushNotes, so they
// are mixed in the following steps. Sound that is not written is played
// into a scratch piece of whole device steps, so it is mixed exactly as
// written sound would be.
void PlayElapsedSound(THeadlessCapture& capture) {
  const THeadlessRun& run = *capture.Run;
  const double before = SoundFramesIn(capture.Frame, run.FramesPerSecond);
  auto frames = int32_t(SoundFramesIn(capture.Frame + 1, run.FramesPerSecond) - before);
  if (run.WavPath.empty()) {
    for (; frames > 0; frames -= ScratchSoundFrames)
      RenderAudioFrames(capture.Sound.data(), std::min(frames, ScratchSoundFrames));
    return;
  }
  const size_t start = capture.Sound.size();
  capture.Sound.resize(start + size_t(OutputChannels) * size_t(frames));
  RenderAudioFrames(capture.Sound.data() + start, frames);
}

// Called with the finished back buffer, just before the swap.
void SaveChosenFrame(void* data) {
  auto& capture = *static_cast<THeadlessCapture*>(data);
  if (!capture.Run->GifPath.empty()) AddGifFrame(capture);
  const std::vector<int32_t>& saved = capture.Run->SavedFrames;
  if (std::find(saved.begin(), saved.end(), capture.Frame) == saved.end()) return;
  ReadFramePixels(capture.Pixels);
  std::string path = HeadlessFramePath(capture.Run->OutputDir, capture.Frame);
  const TRunningNote note("writing the frame \"" + path + "\"");
  std::string error;
  if (!WritePng(path, ScreenWidth(), ScreenHeight(), capture.Pixels.data(), &error))
    FatalError("could not write the frame: " + error);
  capture.Written.push_back(path);
}

bool HeadlessFrame(void* data) {
  auto& capture = *static_cast<THeadlessCapture*>(data);
  const THeadlessRun& run = *capture.Run;
  AdvanceVirtualClock(1.0 / run.FramesPerSecond);
  PlayElapsedSound(capture);
  capture.NextInput = ApplyInputChanges(run.Input, capture.NextInput, capture.Frame);
  const bool more = FrameStep(*capture.App);
  ++capture.Frame;
  if (run.Progress) run.Progress(capture.Frame);
  return more && capture.Frame < run.Frames;
}

// Room for the whole run's sound when it is written, else for the scratch
// piece, so the frames allocate nothing. A WAV file's sizes are 32-bit: a
// longer sound ends the run before it starts.
void ReserveSound(THeadlessCapture& capture) {
  const THeadlessRun& run = *capture.Run;
  if (run.WavPath.empty()) {
    capture.Sound.resize(size_t(OutputChannels) * ScratchSoundFrames);
    return;
  }
  const double bytes = SoundFramesIn(run.Frames, run.FramesPerSecond) * OutputFrameBytes;
  if (bytes > double(MaxWavDataBytes))
    FatalError("the sound of " + std::to_string(run.Frames) + " frames is too long for a WAV file");
  capture.Sound.reserve(size_t(bytes) / sizeof(int16_t));
}

void WriteSound(THeadlessCapture& capture) {
  const std::string& path = capture.Run->WavPath;
  const TRunningNote note("writing the sound \"" + path + "\"");
  std::string error;
  if (!WriteWav(path, capture.Sound, &error)) FatalError("could not write the sound: " + error);
  capture.Written.push_back(path);
}

// Every file the run writes, as the command line named it.
std::vector<TRunFile> OutputFiles(const THeadlessRun& run) {
  std::vector<TRunFile> outputs;
  std::vector<int32_t> frames = run.SavedFrames;
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  for (int32_t frame : frames) outputs.push_back({"the frame", HeadlessFramePath(run.OutputDir, frame)});
  if (!run.WavPath.empty()) outputs.push_back({"--wav", run.WavPath});
  if (!run.GifPath.empty()) outputs.push_back({"--gif", run.GifPath});
  return outputs;
}

}  // namespace

std::string CheckHeadlessOutputs(const THeadlessRun& run) { return CheckOutputFiles(run.ReadFiles, OutputFiles(run)); }

std::string HeadlessFramePath(const std::string& outputDir, int32_t frame) {
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05d.png", static_cast<int>(frame));
  return Utf8FromPath(PathFromUtf8(outputDir) / PathFromUtf8(name));
}

std::vector<std::string> RunHeadless(TJApplication* app, const THeadlessRun& run) {
  const std::string clash = CheckHeadlessOutputs(run);
  if (!clash.empty()) FatalError(clash);
  std::string why;
  if (!CreateDirectories(run.OutputDir, why))
    FatalError("could not create the directory \"" + run.OutputDir + "\": " + why);
  THeadlessCapture capture;
  capture.App = app;
  capture.Run = &run;
  ReserveSound(capture);
  EnableHeadless();
  UseVirtualClock(true);
  UseVirtualAudioOutput(true);
  ResetAudioOutput();
  SetBeforeSwapHook(&SaveChosenFrame, &capture);
  StartWatchdog();
  StartGame(*app, run.Switches);
  if (run.Frames > 0) RunMessageLoop(&HeadlessFrame, &capture, &app->EscapeQuits);
  StopWatchdog();
  SetBeforeSwapHook(nullptr, nullptr);
  UseVirtualAudioOutput(false);
  UseVirtualClock(false);
  if (!run.WavPath.empty()) WriteSound(capture);
  if (!run.GifPath.empty()) {
    const TRunningNote note("writing the GIF \"" + run.GifPath + "\"");
    if (!capture.Gif.Close()) FatalError(capture.Gif.Error());
    capture.Written.push_back(run.GifPath);
  }
  return capture.Written;
}

}  // namespace vanu
