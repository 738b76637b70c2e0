#include "core/input_stream.h"
#include "platform/platform.h"
#include "platform/utf8_path.h"

namespace vanu {

std::string ExecutableDirectoryPath(const char* fileName) {
  return Utf8FromPath(PathFromUtf8(ExecutablePath()).parent_path() / PathFromUtf8(fileName));
}

bool ReadWholeFile(const char* name, bool relativeToExecutable, std::vector<uint8_t>& contents) {
  std::string why;
  return ReadFileBytes(relativeToExecutable ? ExecutableDirectoryPath(name) : std::string(name), contents, why);
}

}  // namespace vanu
