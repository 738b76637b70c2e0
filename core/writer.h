// The project writer: the exact inverse of the reader. Tools and tests use it
// to produce blocks; reading a block and writing it again with the recorded
// presence bits and RefIds gives back the same bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/component.h"
#include "core/reader.h"

namespace vanu {

// Writes the tree below root as a project block. With `presence`, a
// descriptor is written exactly when its bit is recorded; without it, when
// its value differs from the declared default (lists: when not empty).
// Null or empty strings are never written: the stream cannot hold them.
// Referenced components keep their RefId when it is non-zero and get fresh
// ids above the largest otherwise; references to components outside the
// tree are written as 0.
std::vector<uint8_t> WriteProjectBlock(TJComponent* root, const TPresenceMap* presence = nullptr);

// The longest list the count encoding can hold.
constexpr int32_t MaxListCount = 65535;

// Appends the count encoding: one byte below 255, else FF and a uint16.
void WriteCount(std::vector<uint8_t>& out, int32_t count);

}  // namespace vanu
