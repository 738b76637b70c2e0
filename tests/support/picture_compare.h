// Picture tests: a rendered frame against a reference PNG kept in the
// source tree, within a per-channel tolerance. On a mismatch the frame and
// a difference image are written into the build tree and the message says
// where, so the failure can be looked at (and, when the change is wanted,
// the frame copied over the reference).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu::test {

// Reads a PNG file as 8-bit RGBA, top row first; empty when it cannot.
std::vector<uint8_t> ReadPngFile(const std::string& path, int32_t& width, int32_t& height);

// Compares `rgba` (width x height, top row first) with the PNG at
// `referencePath`. Returns an empty string when the red, green and blue of
// every pixel are within `tolerance` (alpha is not compared: what the frame
// buffer keeps there is the driver's business); otherwise writes <build>/pictures/<name>.actual.png
// and <name>.diff.png (differences scaled by 8) and returns a message that
// counts the differing pixels and names both files. With the environment
// variable VANU_WRITE_PICTURES set, writes the reference instead and
// returns a note saying so (used once, when a new picture is made).
std::string ComparePicture(const std::string& referencePath, const std::string& name, int32_t width,
                           int32_t height, const std::vector<uint8_t>& rgba, int tolerance);

}  // namespace vanu::test
