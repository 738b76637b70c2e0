// The mixer's speed: seconds of audio mixed per second of CPU ("realtime_x")
// with every voice sounding and everything on (two oscillators, filter,
// envelope and LFO modulation, echo on each busy channel), and its ratio to
// the same mix with one voice, measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "audio/audio_output.h"
#include "audio/lane_kernels.h"
#include "audio/mixer.h"
#include "audio/synthesizer.h"

namespace vanu {
namespace {

TVoice FullSound() {
  TVoice sound;
  sound.Length = 1e6f;  // sounds for the whole run
  sound.Volume = 0.25f;
  sound.Pan = 0.3f;
  sound.Osc1Waveform = 1;
  sound.Osc1PulseWidth = 0.2f;
  sound.Osc2Enabled = 1;
  sound.Osc2NoteOffset = 7.02f;
  sound.Osc2Volume = 0.7f;
  sound.HardSync = 1;
  sound.FilterEnabled = 1;
  sound.FilterCutoff = 0.4f;
  sound.FilterResonance = 0.6f;
  sound.Envelopes[0] = TEnvelope{1, 0.01f, 0.2f, 0.6f, 0.3f};
  sound.Envelopes[1] = TEnvelope{1, 0.05f, 0.1f, 0.3f, 0.2f};
  sound.Lfos[0] = TLfo{1, 1, 0, 0.25f, 0, 0};
  sound.Modulations[0] = TModulation{1, 0, 11, 1.0f, 0};   // envelope 1 → volume
  sound.Modulations[1] = TModulation{1, 1, 0, 0.5f, 0};    // envelope 2 → cutoff
  sound.Modulations[2] = TModulation{1, 2, 2, 0.02f, 0};   // LFO 1 → pitch
  return sound;
}

// Every channel active with its echo on; `voices` notes spread over them.
void StartVoices(const TVoice& sound, int32_t voices) {
  Synthesizer.Reset();
  for (TMixerChannel& channel : Synthesizer.Channels) {
    channel.Active = 1;
    channel.Volume = 0.5f;
    channel.DelayEnabled = 1;
    channel.DelayTime = 0.3f;
  }
  for (int32_t i = 0; i < voices; ++i) {
    EmitNote(&sound, i % MixerChannelCount, 40.0f + float(i), 0.0f, 1.0f);
  }
  FlushNotes();
}

// Mixes one output pass, as the refill thread does.
void MixPass(std::vector<int32_t>& out) {
  std::fill(out.begin(), out.end(), 0);
  MixAudio(out.data(), MaxPassFrames);
  benchmark::DoNotOptimize(out.data());
}

// Seconds of audio per CPU second for `voices` voices, timed outside the
// benchmark loop over at least 0.2 s of CPU.
double RealTimeFactor(const TVoice& sound, int32_t voices) {
  StartVoices(sound, voices);
  std::vector<int32_t> out(size_t(OutputChannels * MaxPassFrames));
  int64_t frames = 0;
  const std::clock_t start = std::clock();
  double cpuSeconds = 0;
  while (cpuSeconds < 0.2) {
    for (int i = 0; i < 20; ++i) MixPass(out);
    frames += 20 * MaxPassFrames;
    cpuSeconds = double(std::clock() - start) / CLOCKS_PER_SEC;
  }
  return double(frames) / OutputRate / cpuSeconds;
}

// Arguments: the voice count, and 1 to use the baseline lanes even where the
// processor has AVX2 (the speed on machines without it).
void BM_MixAudio(benchmark::State& state) {
  const int32_t voices = int32_t(state.range(0));
  const TLaneKernels* chosen = LaneKernels;
  if (state.range(1) == 1) LaneKernels = &LaneKernelsBaseline;
  const TVoice sound = FullSound();
  StartVoices(sound, voices);
  std::vector<int32_t> out(size_t(OutputChannels * MaxPassFrames));
  for (auto _ : state) MixPass(out);

  const double audioSeconds = double(state.iterations()) * MaxPassFrames / OutputRate;
  state.counters["realtime_x"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate);
  if (voices > 1) {
    // Divided by CPU time by the library, so compare like with like: the
    // reference and this voice count timed the same way.
    const double thisFactor = RealTimeFactor(sound, voices);
    state.counters["ratio_vs_one_voice"] = thisFactor / RealTimeFactor(sound, 1);
  }
  state.SetLabel(LaneKernels == &LaneKernelsAvx2 ? "AVX2 lanes" : "baseline lanes");
  LaneKernels = chosen;
  Synthesizer.Reset();
}
BENCHMARK(BM_MixAudio)
    ->Args({32, 0})
    ->Args({1, 0})
    ->Args({32, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanu
