// The engine's paths are UTF-8 text on every system. A std::filesystem path
// made from a std::string takes it in the system's narrow encoding, which on
// Windows is an ANSI code page: paths go through these instead.
#pragma once

#include <filesystem>
#include <string>

namespace vanu {

#ifdef _WIN32
// Through UTF-16, which Windows names files in: bytes that are no UTF-8
// become U+FFFD rather than an exception (platform/win32/wide_text.cpp).
std::filesystem::path PathFromUtf8(const std::string& path);
#else
inline std::filesystem::path PathFromUtf8(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
#endif

inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace vanu
