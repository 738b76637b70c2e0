#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vanu {

namespace {

// Writes all bytes to an open file; false with errno set when the system
// refuses some (a full disk: ENOSPC).
bool WriteAll(int file, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

std::string Reason(int code) { return std::strerror(code); }

// A named pipe or a device: written as it is, never replaced.
bool WriteInPlace(const std::string& path, const std::vector<uint8_t>& bytes, std::string& reason) {
  const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (file < 0) {
    reason = Reason(errno);
    return false;
  }
  const bool written = WriteAll(file, bytes);
  const int code = errno;
  const bool closed = close(file) == 0;
  if (!written || !closed) reason = Reason(written ? errno : code);
  return written && closed;
}

// A regular file, or none yet: a temporary file beside it, renamed over it
// once every byte is on the disk. The file gets `mode`.
bool Replace(const std::string& path, const std::vector<uint8_t>& bytes, mode_t mode, std::string& reason) {
  std::string partial = path + ".XXXXXX";
  const int file = mkstemp(partial.data());
  if (file < 0) {
    reason = Reason(errno);
    return false;
  }
  bool done = WriteAll(file, bytes) && fchmod(file, mode) == 0 && fsync(file) == 0;
  int code = errno;
  if (close(file) != 0 && done) {
    done = false;
    code = errno;
  }
  if (done && rename(partial.c_str(), path.c_str()) != 0) {
    done = false;
    code = errno;
  }
  if (!done) {
    reason = Reason(code);
    unlink(partial.c_str());
  }
  return done;
}

// Where a path leads through symbolic links, a link to nothing yet
// included: the output is the file a link names, and the link stays.
std::string FollowLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current = path;
  std::error_code error;
  for (int hops = 0; hops < 40 && fs::is_symlink(current, error); ++hops) {
    const fs::path next = fs::read_symlink(current, error);
    if (error) break;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current.string();
}

// A replaced file keeps its mode; a new one gets the usual mode less the
// process's umask. Either is made runnable when `executable`.
mode_t FileMode(const struct stat* existing, bool executable) {
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode = existing ? existing->st_mode & 07777 : 0666 & ~mask;
  return executable ? mode | 0755 : mode;
}

}  // namespace

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error) {
  const std::string real = FollowLinks(path);
  struct stat info {};
  const bool exists = stat(real.c_str(), &info) == 0;
  std::string reason;
  bool written = false;
  // Only a file that is not there yet is made: a path the system cannot
  // follow (a loop of links, a file where a folder should be, a folder
  // that cannot be searched) fails with its reason, and a link in a loop
  // is never replaced by a file.
  if (!exists && errno != ENOENT)
    reason = Reason(errno);
  else if (exists && S_ISDIR(info.st_mode))
    reason = "it is a directory";
  else if (exists && !S_ISREG(info.st_mode))
    written = WriteInPlace(real, bytes, reason);
  else
    written = Replace(real, bytes, FileMode(exists ? &info : nullptr, executable), reason);
  if (!written) error = path + ": cannot write the file: " + reason;
  return written;
}

}  // namespace vanu
