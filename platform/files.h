// Files: where the program is, reading a file whole, and how a file looks
// from outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// The executable's full path; empty when the system cannot tell.
std::string ExecutablePath();

// The executable's directory with fileName appended ("/opt/game/" + name).
std::string ExecutableDirectoryPath(const char* fileName);

// Files read whole are bounded: the largest project, picture or script the
// engine reads.
inline constexpr uint64_t MaxFileBytes = uint64_t{1} << 30;  // 1 GiB

// Reads a whole regular file of at most `limit` bytes into bytes. On failure
// returns false with bytes empty and `why` saying what is wrong, for
// example "is a directory" or "does not exist" (to follow "it" after the
// path in a message). Named pipes and devices are refused before they are
// opened: their size cannot be known, and opening a pipe may wait for ever.
// Every file the engine reads whole comes through here.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why,
                   uint64_t limit = MaxFileBytes);

// How a file looks from outside: its kind (0 missing, 1 regular file, 2
// anything else), size and time of last change. A save, a removal or a
// replacement changes it.
struct TFileStamp {
  int32_t Kind = 0;
  uint64_t Size = 0;
  int64_t Changed = 0;  // in the file system's own ticks
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp StampFile(const std::string& path);

}  // namespace vanu
