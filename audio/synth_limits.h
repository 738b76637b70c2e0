// The synthesiser's fixed numbers: output format, pool sizes and block sizes.
// Mix values are 32-bit signed integers holding a 16-bit sample value
// multiplied by 256, interleaved left, right.
#pragma once

#include <cstdint>

namespace vanu {

constexpr int32_t OutputRate = 44100;         // frames per second
constexpr int32_t OutputChannels = 2;         // left, right
constexpr int32_t ControlTickFrames = 882;    // 0.02 s: envelopes, LFOs, rates
constexpr float ControlTickSeconds = 0.02f;
constexpr int32_t MaxRenderFrames = 882;      // the largest block one voice renders
constexpr int32_t VoiceCount = 32;
constexpr int32_t MixerChannelCount = 16;
constexpr int32_t EchoRingFrames = 88200;     // 2 s
constexpr int32_t EchoRingLength = EchoRingFrames * OutputChannels;

}  // namespace vanu
