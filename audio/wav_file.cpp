#include "audio/wav_file.h"

#include <cstdio>
#include <vector>

#include "audio/audio_output.h"

namespace vanu {

namespace {

// WAV fields are little-endian whatever the host's byte order.
void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int32_t size) {
  for (int32_t i = 0; i < size; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& bytes, const char (&tag)[5]) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const char* path, std::span<const int16_t> samples) {
  if (samples.size() / OutputChannels * OutputFrameBytes > MaxWavDataBytes) return false;
  const uint32_t frames = uint32_t(samples.size() / OutputChannels);
  const uint32_t dataBytes = frames * OutputFrameBytes;
  std::vector<uint8_t> bytes;
  bytes.reserve(44 + size_t(dataBytes));
  PutTag(bytes, "RIFF");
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
  for (uint32_t i = 0; i < frames * OutputChannels; ++i) {
    PutLittleEndian(bytes, uint16_t(samples[i]), 2);
  }

  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace vanu
