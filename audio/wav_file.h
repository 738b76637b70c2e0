// Writing the mixer's output as a WAV file (the capture tool's sound track).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vanu {

// The most sample bytes a WAV file can hold: its sizes are 32-bit and count
// the 36 header bytes after the first size field.
constexpr uint32_t MaxWavDataBytes = 0xFFFFFFFFu - 36;

// Writes interleaved 16-bit stereo samples at 44100 frames per second as a
// PCM WAV file (an odd trailing sample is left out), all or nothing
// (platform/output_file.h) and without a second copy of the sound in
// memory. False when the file cannot be written or the samples exceed
// MaxWavDataBytes, with `error` set to the file and the reason when given.
bool WriteWav(const std::string& path, std::span<const int16_t> samples, std::string* error = nullptr);

}  // namespace vanu
