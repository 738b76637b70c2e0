// The shell's "open" verb on the address starts the user's default browser.
// Only http and https addresses come here, so it never starts a program
// the address names.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>

#include "platform/web_rules.h"
#include "platform/win32/wide_text.h"

namespace vanu {

bool OpenUrlWithSystem(const char* address) {
  const std::wstring wide = WideFromUtf8(address);
  const auto result = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWDEFAULT));
  return result > 32;  // smaller values are the shell's error codes
}

}  // namespace vanu
