// Writing the tool's output files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// Writes bytes to `path`. A regular file (or a path where nothing is yet) is
// replaced all or nothing: the bytes go to a temporary file beside it, which
// is then renamed over it; through a symbolic link, the file it leads to is
// replaced and the link stays. Anything else that can be written (a named
// pipe, a device) is written in place and keeps being what it is. A
// directory is refused, and so is a path the system cannot follow (a loop
// of links, a file where a folder should be), with the system's reason.
// `executable` makes a new file runnable (mode 0755).
// On failure, a full disk included, returns false with `error` naming the
// file and the reason.
bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error);

}  // namespace vanu
