#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace vanu {

std::string ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ExecutableDirectoryPath(const char* fileName) {
  const std::string path = ExecutablePath();
  return path.substr(0, path.rfind('/') + 1) + fileName;
}

bool ReadWholeFile(const char* name, bool relativeToExecutable, std::vector<uint8_t>& contents) {
  contents.clear();
  const std::string path = relativeToExecutable ? ExecutableDirectoryPath(name) : std::string(name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.insert(contents.end(), chunk, chunk + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) contents.clear();
  return !failed;
}

}  // namespace vanu
