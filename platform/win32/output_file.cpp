// The all-or-nothing writer's calls to Windows, with UTF-8 paths turned into
// UTF-16 for the system: a temporary file beside the target, flushed to the
// disk, then moved over it.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/output_file.h"
#include "platform/win32/wide_text.h"

namespace vanu {

namespace {

// Each temporary name is new within the process; the process number keeps
// two processes writing beside one file apart.
std::atomic<uint32_t> PartialCount{0};

std::string PartialName(const std::string& target) {
  return target + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(PartialCount.fetch_add(1)) +
         ".partial";
}

// The system's text for an error code, without its line end.
std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length ? Utf8FromWide(text) : "error " + std::to_string(code);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

}  // namespace

// Links are followed by FollowLinks as on every system; a new file's mode
// does not apply (a Windows program is runnable by its name).
bool TOutputFile::Open(const std::string& path, bool /*executable*/) {
  Discard();
  Path = path;
  Why.clear();
  Target = FollowLinks(path);
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(Target.c_str()).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Why = "it is a directory";
    return false;
  }
  do {
    Partial = PartialName(Target);
    Handle = _wopen(WideFromUtf8(Partial.c_str()).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
  } while (Handle < 0 && errno == EEXIST);
  if (Handle < 0) {
    Partial.clear();
    return Fail(errno);
  }
  NoteUnfinished(Partial);
  return true;
}

bool TOutputFile::WriteAll(const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const unsigned piece = static_cast<unsigned>(std::min<size_t>(size - done, 1u << 30));
    const int wrote = _write(Handle, bytes + done, piece);
    if (wrote <= 0) return Fail(wrote < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(wrote);
  }
  return true;
}

bool TOutputFile::Finish() {
  if (Handle < 0 || !Flush()) return false;
  if (_commit(Handle) != 0) return Fail(errno);
  const int file = Handle;
  Handle = -1;
  if (_close(file) != 0) return Fail(errno);
  if (!MoveFileExW(WideFromUtf8(Partial.c_str()).c_str(), WideFromUtf8(Target.c_str()).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Why = SystemMessage(GetLastError());
    Discard();
    return false;
  }
  ForgetUnfinished(Partial);
  Partial.clear();
  return true;
}

void TOutputFile::CloseFile(int handle) { _close(handle); }

}  // namespace vanu
