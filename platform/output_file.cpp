/*
 * Holds the portable half of output writing: buffering, discarding unfinished output, a
 * process-wide registry of temporary files removed at exit, and the check that a run's outputs
 * lead neither to its inputs nor to each other. Write gathers small pieces in Buffer and hands
 * larger runs to the back end's WriteAll. Discard closes the handle and deletes the temporary
 * file; Fail records the system's reason first and then discards. NoteUnfinished and
 * ForgetUnfinished keep the registry in step as temporary files appear and go.
 */
#include "platform/output_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/utf8_path.h"

namespace vanu {

namespace {

std::string SystemReason(int code) { return std::strerror(code); }

// Temporary files not yet renamed into place: removed when the process
// exits part-way (a fatal error ends it with exit), so a failed run leaves
// no half-written file behind.
struct TUnfinishedFiles {
  std::mutex Mutex;
  std::vector<std::string> Paths;
  bool RemoveAtExit = false;
};

// One registry for the process, shared by every TOutputFile and guarded by its mutex.
TUnfinishedFiles Unfinished;

void RemoveFile(const std::string& path) {
  std::error_code error;
  // Failure to remove is ignored; the error_code overload does not throw, which matters when
  // called from the exit handler.
  std::filesystem::remove(PathFromUtf8(path), error);
}

}  // namespace

void TOutputFile::NoteUnfinished(const std::string& path) {
  std::lock_guard<std::mutex> lock(Unfinished.Mutex);
  // The exit handler is registered once, with the first temporary file; RemoveAtExit records that
  // it was.
  if (!Unfinished.RemoveAtExit) std::atexit(&RemoveUnfinishedOutputs);
  Unfinished.RemoveAtExit = true;
  Unfinished.Paths.push_back(path);
}

void TOutputFile::ForgetUnfinished(const std::string& path) {
  std::lock_guard<std::mutex> lock(Unfinished.Mutex);
  auto& paths = Unfinished.Paths;
  // Removes every copy of the path; a path never noted changes nothing.
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

std::string FollowLinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current = PathFromUtf8(path);
  std::error_code error;
  // At most 40 links are followed, and a missing path stops at once; a relative target resolves
  // against the link's directory, e.g. link a/b to c gives a/c.
  for (int hops = 0; hops < 40 && fs::is_symlink(current, error); ++hops) {
    const fs::path next = fs::read_symlink(current, error);
    if (error) break;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return Utf8FromPath(current);
}

void RemoveUnfinishedOutputs() {
  std::lock_guard<std::mutex> lock(Unfinished.Mutex);
  // Clearing the list makes a second call do nothing.
  for (const std::string& path : Unfinished.Paths) RemoveFile(path);
  Unfinished.Paths.clear();
}

bool TOutputFile::Fail(int code) {
  Why = SystemReason(code);
  Discard();
  return false;
}

bool TOutputFile::Write(const void* data, size_t size) {
  if (Handle < 0) return false;
  // Reserved on the first write, so from then on the capacity is at least BufferBytes.
  if (Buffer.capacity() < BufferBytes) Buffer.reserve(BufferBytes);
  const auto* bytes = static_cast<const uint8_t*>(data);
  // A write that fits is only copied; one that would overflow first flushes the buffer, then goes
  // to the system unbuffered, keeping byte order, e.g. with 65,500 bytes buffered of 65,536 a
  // 255-byte block writes the 65,500, then the 255.
  if (Buffer.size() + size <= Buffer.capacity()) {
    Buffer.insert(Buffer.end(), bytes, bytes + size);
    return true;
  }
  return Flush() && WriteAll(bytes, size);
}

bool TOutputFile::Flush() {
  const bool written = WriteAll(Buffer.data(), Buffer.size());
  // Emptied even when writing failed, so nothing is retried.
  Buffer.clear();
  return written;
}

void TOutputFile::Discard() {
  if (Handle >= 0) CloseFile(Handle);
  Handle = -1;
  Buffer.clear();
  // An empty Partial means the file was written in place, so there is nothing to delete.
  if (Partial.empty()) return;
  RemoveFile(Partial);
  // Removed before being forgotten, so an exit between the two still finds it listed.
  ForgetUnfinished(Partial);
  Partial.clear();
}

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, bool executable,
                     std::string& error) {
  TOutputFile file;
  // A failing step skips the rest; the destructor then discards the temporary file.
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
  // equivalent needs both paths to exist; otherwise both are resolved through their links and made
  // canonical, so "out/../a.gif" and "a.gif" match before either file exists.
  if (fs::equivalent(PathFromUtf8(a), PathFromUtf8(b), error)) return true;
  const fs::path first = fs::weakly_canonical(PathFromUtf8(FollowLinks(a)), error);
  if (error) return false;
  const fs::path second = fs::weakly_canonical(PathFromUtf8(FollowLinks(b)), error);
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
    // Only earlier outputs are compared, so each pair is checked once and the first of the two is
    // named first.
    for (size_t j = 0; j < i; ++j)
      if (SameFile(outputs[j].Path, output.Path))
        return outputs[j].Role + " " + outputs[j].Path + " and " + output.Role + " " + output.Path +
               " name the same file; each output needs a file of its own";
  }
  return "";
}

}  // namespace vanu
