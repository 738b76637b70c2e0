/*
 * Builds a 44-byte PCM WAV header from the output rate, channel count and frame size, then streams
 * the caller's samples after it in little-endian pieces, so only one piece-sized buffer exists
 * beside the caller's samples. WriteWav checks the size first, trims to whole frames, and stops at
 * the first failed write.
 */
#include "audio/wav_file.h"

#include <algorithm>
#include <vector>

#include "audio/audio_output.h"
#include "platform/output_file.h"

namespace vanu {

namespace {

// WAV fields are little-endian whatever the host's byte order.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int32_t size) {
  // Lowest byte first, e.g. 44100 (0xAC44) with size 4 gives 44 AC 00 00.
  for (int32_t i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// The array includes the terminating NUL, so only the first four characters are copied.
void PutTag(std::vector<uint8_t>& bytes, const char (&tag)[5]) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

std::vector<uint8_t> WavHeader(uint32_t dataBytes) {
  std::vector<uint8_t> bytes;
  PutTag(bytes, "RIFF");
  // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data header, so 36 plus the data.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittleEndian(bytes, 16, 4);                                  // format chunk size
  PutLittleEndian(bytes, 1, 2);                                   // PCM
  PutLittleEndian(bytes, OutputChannels, 2);
  PutLittleEndian(bytes, OutputRate, 4);
  PutLittleEndian(bytes, OutputRate * OutputFrameBytes, 4);       // bytes per second
  PutLittleEndian(bytes, OutputFrameBytes, 2);                    // block alignment
  PutLittleEndian(bytes, 16, 2);                                  // bits per sample
  PutTag(bytes, "data");
  PutLittleEndian(bytes, dataBytes, 4);
  return bytes;
}

// The samples go out in pieces of this many, each turned little-endian.
constexpr size_t SamplesPerPiece = 32768;

}  // namespace

bool WriteWav(const std::string& path, std::span<const int16_t> samples, std::string* error) {
  if (samples.size() / OutputChannels * OutputFrameBytes > MaxWavDataBytes) {
    if (error) *error = path + ": the sound is too long for a WAV file";
    return false;
  }
  // Rounds down to whole frames: with two channels, 5 samples become 4.
  const size_t count = samples.size() / OutputChannels * OutputChannels;
  std::vector<uint8_t> bytes = WavHeader(uint32_t(count / OutputChannels * OutputFrameBytes));
  TOutputFile file;
  bool written = file.Open(path) && file.Write(bytes.data(), bytes.size());
  for (size_t start = 0; written && start < count; start += SamplesPerPiece) {
    bytes.clear();
    const size_t end = std::min(count, start + SamplesPerPiece);
    // The unsigned cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (size_t i = start; i < end; ++i) PutLittleEndian(bytes, uint16_t(samples[i]), 2);
    written = file.Write(bytes.data(), bytes.size());
  }
  // Finish runs only if the header and every piece were written.
  written = written && file.Finish();
  if (!written && error) *error = file.Error();
  return written;
}

}  // namespace vanu
