// The project reader: turns a project block into a tree of components with
// every reference resolved. A block is a downloaded file, so the reader never
// reads outside it and reports a damaged block instead of following it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/component.h"

namespace vanu {

// Which descriptors of a component had a value in the stream, indexed by
// descriptor position (NotStored descriptors are always false). The tools
// record it so that writing what was read gives back the same bytes.
using TPresenceMap = std::unordered_map<const TJComponent*, std::vector<bool>>;

struct TReadOptions {
  bool KeepRefIds = false;         // tools: keep the block's RefId numbers
  TPresenceMap* Presence = nullptr;// tools: record the presence bits
};

// Components may nest at most this deep; deeper blocks are damaged. The
// project text's YAML reader follows about 166 components written one
// inside the other (three of its levels each, 500 in all), so every block
// the player reads can also be written as text, with room left in the
// deepest component for its values.
constexpr int MaxComponentDepth = 160;

// Reads a project block. On success returns the root; on failure returns
// null, destroys whatever was built and sets `error` to a message starting
// "project block is damaged:".
TJComponent* ReadProjectBlock(const uint8_t* data, size_t size, std::string& error,
                              const TReadOptions& options = {});

// The mark that ends a program with a game appended: int32 0x01020304,
// little-endian.
inline constexpr uint8_t PayloadMagic[4] = {0x04, 0x03, 0x02, 0x01};

// The block appended to an executable image (block, int32 N, PayloadMagic):
// its offset and size (N + 4), or false when the image carries none or the
// length does not fit inside it.
bool FindAppendedPayload(const std::vector<uint8_t>& image, size_t& offset, size_t& size);
// Whether the image ends with PayloadMagic, whole block or not.
bool EndsWithPayloadMagic(const std::vector<uint8_t>& image);

}  // namespace vanu
