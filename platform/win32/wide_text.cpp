/*
 * Converts text between UTF-8 and UTF-16 with the system's code-page calls, each in two passes:
 * one that measures, one that fills.
 */
#include "platform/win32/wide_text.h"

#include "platform/utf8_path.h"
#include "platform/win32/win32_platform.h"

namespace vanu {

std::wstring WideFromUtf8(const char* text) {
  if (!text || !*text) return {};
  // With a length of -1 the count includes the terminator, so "ab" measures 3 and is cut back to 2
  // below; a failed conversion measures 0 and gives empty text.
  const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length) - 1);  // the terminator
  return wide;
}

std::string Utf8FromWide(const wchar_t* text) {
  if (!text || !*text) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  narrow.resize(static_cast<size_t>(length) - 1);
  return narrow;
}

// The path is built from UTF-16, so names outside ASCII reach the file system as written.
std::filesystem::path PathFromUtf8(const std::string& path) { return std::filesystem::path(WideFromUtf8(path.c_str())); }

}  // namespace vanu
