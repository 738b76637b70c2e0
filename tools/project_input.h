// The project a vanu-tool command works on: project text (.yaml, .yml) or a
// project block, read whole, as the command needs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// By its extension: .yaml or .yml.
bool IsProjectText(const std::string& path);

// Reads at most `limit` bytes of the file; false with `error` naming the
// file and the reason.
bool ReadInputFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit, std::string& error);

// The project as a block: the file itself, or built from its text. A block
// is not checked here (CheckProjectBlock). False with `error` set.
bool ReadProjectAsBlock(const std::string& path, std::vector<uint8_t>& block, std::string& error);

// The project as text: the file itself, or its block as `vanu-tool dump`
// writes it. False with `error` set.
bool ReadProjectAsText(const std::string& path, std::string& text, std::string& error);

}  // namespace vanu
