/*
 * Reads a whole file only after std::filesystem confirms an existing regular file within the
 * limit. Each failure becomes a short phrase meant to follow a path in a message. The file also
 * builds paths beside the executable and takes stamps of a file's kind, size and write time,
 * converting paths from and to UTF-8.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/utf8_path.h"

namespace vanu {

namespace {

// Why a path that is no regular file cannot be read whole.
std::string NotAFile(std::filesystem::file_type type) {
  using std::filesystem::file_type;
  if (type == file_type::directory) return "is a directory, not a file";
  if (type == file_type::fifo) return "is a named pipe, not a regular file: only a file of known size is read";
  if (type == file_type::character || type == file_type::block)
    return "is a device, not a regular file: only a file of known size is read";
  return "is not a regular file";
}

std::string SizeText(uint64_t bytes) {
  // A limit that is a whole number of GiB or MiB is named in that unit: 1 << 30 gives "1 GiB", 3
  // << 20 gives "3 MiB", and 1000 gives "1000 bytes".
  if (bytes % (uint64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  if (bytes % (uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& why, uint64_t limit) {
  namespace fs = std::filesystem;
  bytes.clear();
  why.clear();
  const fs::path name = PathFromUtf8(path);
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  // Not-found is tested before the error code, so a missing path gets its own phrase whatever the
  // error code holds.
  if (status.type() == fs::file_type::not_found) {
    why = "does not exist";
    return false;
  }
  if (error) {
    why = "cannot be read: " + error.message();
    return false;
  }
  // Kind and size first: a pipe or a device is never opened, a large file never read.
  if (status.type() != fs::file_type::regular) {
    why = NotAFile(status.type());
    return false;
  }
  const uintmax_t size = fs::file_size(name, error);
  if (error) {
    why = "cannot be read: " + error.message();
    return false;
  }
  if (size > limit) {
    why = "is " + std::to_string(size) + " bytes, more than the " + SizeText(limit) + " a file read whole may hold";
    return false;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    why = std::string("cannot be opened: ") + std::strerror(errno);
    return false;
  }
  // The buffer is sized from the status read and later trimmed to what was actually read. An early
  // end of file sets failbit, not badbit, so the read still succeeds with fewer bytes.
  bytes.resize(size);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (file.bad()) {
    bytes.clear();
    why = "cannot be read";
    return false;
  }
  bytes.resize(static_cast<size_t>(file.gcount()));  // the file shrank while it was read
  return true;
}

// ExecutablePath is the back end's: the system says where the program is.
std::string ExecutableDirectoryPath(const char* fileName) {
  // The executable's parent directory and fileName are joined as filesystem paths. With an empty
  // ExecutablePath, the result is fileName alone, relative to the working directory.
  return Utf8FromPath(PathFromUtf8(ExecutablePath()).parent_path() / PathFromUtf8(fileName));
}

TFileStamp StampFile(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path name = PathFromUtf8(path);
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  TFileStamp stamp;
  if (error || !fs::exists(status)) return stamp;
  stamp.Kind = fs::is_regular_file(status) ? 1 : 2;
  // Directories and other non-regular kinds keep size and time 0, so only a change of kind is seen
  // for them.
  if (stamp.Kind != 1) return stamp;
  stamp.Size = fs::file_size(name, error);
  stamp.Changed = fs::last_write_time(name, error).time_since_epoch().count();
  return stamp;
}

bool CreateDirectories(const std::string& path, std::string& why) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(path), error);
  if (error) why = error.message();
  return !error;
}

}  // namespace vanu
