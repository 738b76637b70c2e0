// Writing the mixer's output as a WAV file (the capture tool's sound track).
#pragma once

#include <cstdint>
#include <span>

namespace vanu {

// Writes interleaved 16-bit stereo samples at 44100 frames per second as a
// PCM WAV file (an odd trailing sample is left out). False when the file
// cannot be written.
bool WriteWav(const char* path, std::span<const int16_t> samples);

}  // namespace vanu
