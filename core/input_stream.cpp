#include "core/input_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vanu {

namespace {

// Why a path that is no regular file cannot be read whole.
std::string NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a regular file: only a file of known size is read";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file: only a file of known size is read";
  return "is not a regular file";
}

std::string SizeText(uint64_t bytes) {
  if (bytes % (uint64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

bool ReadOpenFile(int file, std::vector<uint8_t>& bytes, std::string& why, uint64_t limit) {
  struct stat info {};
  if (fstat(file, &info) != 0) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    why = NotAFile(info.st_mode);
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size > limit) {
    why = "is " + std::to_string(size) + " bytes, more than the " + SizeText(limit) + " a file read whole may hold";
    return false;
  }
  bytes.resize(size);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = read(file, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::string("cannot be read: ") + std::strerror(errno);
      return false;
    }
    if (got == 0) break;  // the file shrank while it was read
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why, uint64_t limit) {
  bytes.clear();
  why.clear();
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    why = errno == ENOENT ? "does not exist" : std::string("cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    why = NotAFile(info.st_mode);
    return false;
  }
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  const bool done = ReadOpenFile(file, bytes, why, limit);
  close(file);
  if (!done) bytes.clear();
  return done;
}

bool TJInputStream::Read(void* destination, int32_t n) {
  if (n < 0 || n > Size - Position) return false;
  std::memcpy(destination, Data + Position, n);
  Position += n;
  return true;
}

bool TJInputStream::ReadBit(bool& bit) {
  if (++BitIndex == 8) {
    BitIndex = 0;
    if (!Read(&BitBuffer, 1)) return false;
  }
  bit = (BitBuffer >> BitIndex) & 1;
  return true;
}

}  // namespace vanu
