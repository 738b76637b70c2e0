#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/win32/wide_text.h"

namespace vanu {

// The path as UTF-8, however long and whatever its characters.
std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return "";
    if (length < path.size()) {
      path.resize(length);
      return Utf8FromWide(path.c_str());
    }
    path.resize(path.size() * 2);  // cut short: try a larger buffer
  }
}

}  // namespace vanu
