#include <filesystem>
#include <system_error>

#include "core/input_stream.h"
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
  std::string why;
  return ReadFileBytes(relativeToExecutable ? ExecutableDirectoryPath(name) : std::string(name), contents, why);
}

}  // namespace vanu
