// Writing the tool's output files: all or nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// Writes bytes to a temporary file beside `path` and renames it over `path`,
// so that a failed write leaves no partial output. `executable` makes the
// file runnable (mode 0755). On failure returns false with `error` naming
// the file and the reason.
bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error);

}  // namespace vanu
