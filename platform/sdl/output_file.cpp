// The all-or-nothing writer's calls to a POSIX system: a temporary file
// made with mkstemp beside the target, fsync, rename over it; named pipes
// and devices written in place; links followed to the file they name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/output_file.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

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

void TOutputFile::CloseFile(int handle) { close(handle); }

}  // namespace vanu
