// Writing output files all or nothing, and checking that a run's outputs
// leave its inputs and each other alone.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vanu {

// One output file, written piece by piece. A regular file (or a path where
// nothing is yet) is written to a temporary file beside it, which Finish
// renames over it once every byte is on the disk; through a symbolic link,
// the file it leads to is replaced and the link stays. Anything else that can
// be written (a named pipe, a device) is written in place and keeps being
// what it is; opening a named pipe waits for a reader, and a stop of the
// game (platform/watchdog.h) ends that wait. A directory is refused, and so
// are paths the system cannot follow (a loop of links), with its reason.
// Until Finish, the file named keeps what it held: a file not finished is
// removed by Discard, by the destructor and when the process exits.
class TOutputFile {
 public:
  TOutputFile() = default;
  ~TOutputFile() { Discard(); }
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // `executable` makes a new file runnable (mode 0755); a replaced file
  // keeps its mode. False, with Error set, when the file cannot be created.
  bool Open(const std::string& path, bool executable = false);
  bool Write(const void* data, size_t size);
  // Puts the file in place. False, with Error set, when any byte could not
  // be written (a full disk); the file named is then left as it was.
  bool Finish();
  void Discard();

  // "<path>: cannot write the file: <reason>"
  std::string Error() const { return Path + ": cannot write the file: " + Why; }
  // The reason alone ("No space left on device").
  const std::string& Reason() const { return Why; }

 private:
  bool Fail(int code);
  bool Flush();
  // The system's part (platform/<back end>/output_file.cpp) is Open,
  // WriteAll, Finish and CloseFile; the rest is shared.
  bool WriteAll(const uint8_t* bytes, size_t size);
  static void CloseFile(int handle);
  // A temporary file is noted until it is renamed into place or removed.
  static void NoteUnfinished(const std::string& path);
  static void ForgetUnfinished(const std::string& path);

  // Small writes (giflib's blocks of 255 bytes) gather into pieces this big.
  static constexpr size_t BufferBytes = 65536;

  std::string Path;     // as the caller named it
  std::string Target;   // the file it leads to
  std::string Partial;  // the temporary file, empty when written in place
  int Handle = -1;
  std::string Why;
  std::vector<uint8_t> Buffer;  // written, not yet handed to the system
};

// Where a path leads through symbolic links, a link to nothing yet
// included: the output is the file a link names, and the link stays.
std::string FollowLinks(const std::string& path);

// Removes the temporary files of every TOutputFile not finished: for a
// process that ends without exit (the watchdog's last resort).
void RemoveUnfinishedOutputs();

// Writes bytes to `path` through a TOutputFile. On failure, a full disk
// included, returns false with `error` naming the file and the reason.
bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error);

// A file a run reads or writes, and how its command line named it
// ("--gif", "-o", "the project"), for messages.
struct TRunFile {
  std::string Role;
  std::string Path;
};

// What is wrong with a run writing `outputs` while it reads `inputs`: an
// output that leads to an input (through a link, a hard link or another
// spelling of the path), or two outputs that lead to one file. Empty when
// nothing is.
std::string CheckOutputFiles(const std::vector<TRunFile>& inputs, const std::vector<TRunFile>& outputs);

}  // namespace vanu
