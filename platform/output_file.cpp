#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/watchdog.h"

namespace vanu {

namespace {

std::string SystemReason(int code) { return std::strerror(code); }

// Small writes (giflib's blocks of 255 bytes) gather into pieces this big.
constexpr size_t BufferBytes = 65536;

// Temporary files not yet renamed into place: removed when the process
// exits part-way (a fatal error ends it with exit), so a failed run leaves
// no half-written file behind.
struct TUnfinishedFiles {
  std::mutex Mutex;
  std::vector<std::string> Paths;
  bool RemoveAtExit = false;
};

TUnfinishedFiles Unfinished;

void NoteUnfinished(const std::string& path) {
  std::lock_guard<std::mutex> lock(Unfinished.Mutex);
  if (!Unfinished.RemoveAtExit) std::atexit(&RemoveUnfinishedOutputs);
  Unfinished.RemoveAtExit = true;
  Unfinished.Paths.push_back(path);
}

void ForgetUnfinished(const std::string& path) {
  std::lock_guard<std::mutex> lock(Unfinished.Mutex);
  auto& paths = Unfinished.Paths;
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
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

// Opens a named pipe or a device for writing. A pipe no program reads yet
// is waited for, answering stops meanwhile: opening it blocking would hold
// the game where no stop reaches it.
int OpenInPlace(const std::string& path) {
  for (;;) {
    const int file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0) {
      fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
      return file;
    }
    if (errno != ENXIO) return -1;
    if (InterruptRequested()) AnswerInterruptWhile("waiting for a program to read the named pipe \"" + path + "\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

void RemoveUnfinishedOutputs() {
  std::lock_guard<std::mutex> lock(Unfinished.Mutex);
  for (const std::string& path : Unfinished.Paths) unlink(path.c_str());
  Unfinished.Paths.clear();
}

bool TOutputFile::Fail(int code) {
  Why = SystemReason(code);
  Discard();
  return false;
}

bool TOutputFile::Open(const std::string& path, bool executable) {
  Discard();
  Path = path;
  Why.clear();
  struct stat info {};
  // The system's own reason for a path it cannot follow (a loop of links,
  // a file where a directory should be); a link to nothing yet is fine.
  if (stat(path.c_str(), &info) != 0 && errno != ENOENT) return Fail(errno);
  Target = FollowLinks(path);
  const bool exists = stat(Target.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) {
    Why = "it is a directory";
    return false;
  }
  Buffer.reserve(BufferBytes);
  if (exists && !S_ISREG(info.st_mode)) {
    Handle = OpenInPlace(Target);
    return Handle >= 0 || Fail(errno);
  }
  Partial = Target + ".XXXXXX";
  Handle = mkstemp(Partial.data());
  if (Handle < 0) {
    Partial.clear();
    return Fail(errno);
  }
  NoteUnfinished(Partial);
  return fchmod(Handle, FileMode(exists ? &info : nullptr, executable)) == 0 || Fail(errno);
}

bool TOutputFile::Write(const void* data, size_t size) {
  if (Handle < 0) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (Buffer.size() + size <= Buffer.capacity()) {
    Buffer.insert(Buffer.end(), bytes, bytes + size);
    return true;
  }
  return Flush() && WriteAll(bytes, size);
}

bool TOutputFile::Flush() {
  const bool written = WriteAll(Buffer.data(), Buffer.size());
  Buffer.clear();
  return written;
}

bool TOutputFile::WriteAll(const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t wrote = write(Handle, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return Fail(wrote < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool TOutputFile::Finish() {
  if (Handle < 0 || !Flush()) return false;
  if (!Partial.empty() && fsync(Handle) != 0) return Fail(errno);
  const int file = Handle;
  Handle = -1;
  if (close(file) != 0) return Fail(errno);
  if (Partial.empty()) return true;
  if (rename(Partial.c_str(), Target.c_str()) != 0) return Fail(errno);
  ForgetUnfinished(Partial);
  Partial.clear();
  return true;
}

void TOutputFile::Discard() {
  if (Handle >= 0) close(Handle);
  Handle = -1;
  Buffer.clear();
  if (Partial.empty()) return;
  unlink(Partial.c_str());
  ForgetUnfinished(Partial);
  Partial.clear();
}

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error) {
  TOutputFile file;
  if (file.Open(path, executable) && file.Write(bytes.data(), bytes.size()) && file.Finish()) return true;
  error = file.Error();
  return false;
}

namespace {

// Two paths lead to one file: the same file, or the same place where no
// file is yet.
bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  const fs::path first = fs::weakly_canonical(FollowLinks(a), error);
  if (error) return false;
  const fs::path second = fs::weakly_canonical(FollowLinks(b), error);
  return !error && first == second;
}

}  // namespace

std::string CheckOutputFiles(const std::vector<TRunFile>& inputs, const std::vector<TRunFile>& outputs) {
  for (size_t i = 0; i < outputs.size(); ++i) {
    const TRunFile& output = outputs[i];
    for (const TRunFile& input : inputs)
      if (SameFile(input.Path, output.Path))
        return output.Role + " " + output.Path + " names the " + input.Role +
               " itself; writing there would replace it: choose another file";
    for (size_t j = 0; j < i; ++j)
      if (SameFile(outputs[j].Path, output.Path))
        return outputs[j].Role + " " + outputs[j].Path + " and " + output.Role + " " + output.Path +
               " name the same file; each output needs a file of its own";
  }
  return "";
}

}  // namespace vanu
