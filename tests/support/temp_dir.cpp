#include "support/temp_dir.h"

#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace vanu::test {

namespace {

// Folders made by this process, removed at its normal end. A test that
// failed by crashing leaves its folder behind for a look. A death test's
// child also ends through exit(): it must leave its parent's folders alone.
struct TMadeFolders {
  std::mutex Lock;
  std::vector<std::filesystem::path> Paths;
  pid_t Owner = getpid();
  ~TMadeFolders() {
    if (getpid() != Owner) return;
    std::error_code ignored;
    for (const auto& path : Paths) std::filesystem::remove_all(path, ignored);
  }
};

TMadeFolders& MadeFolders() {
  static TMadeFolders folders;
  return folders;
}

}  // namespace

std::string MakeTempDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("vanu-test-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TMadeFolders& folders = MadeFolders();
  const std::lock_guard<std::mutex> hold(folders.Lock);
  folders.Paths.push_back(dir);
  return dir.string();
}

}  // namespace vanu::test
