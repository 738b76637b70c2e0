#include <chrono>
#include <filesystem>

#include "platform/platform.h"
#include "platform/utf8_path.h"

namespace vanu {

namespace {

double RealSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TFileStamp StampFile(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path name = PathFromUtf8(path);
  std::error_code error;
  const fs::file_status status = fs::status(name, error);
  TFileStamp stamp;
  if (error || !fs::exists(status)) return stamp;
  stamp.Kind = fs::is_regular_file(status) ? 1 : 2;
  if (stamp.Kind != 1) return stamp;
  stamp.Size = fs::file_size(name, error);
  stamp.Changed = fs::last_write_time(name, error).time_since_epoch().count();
  return stamp;
}

void WatchFiles(TFileWatch& watch, const std::vector<std::string>& paths) {
  watch.Paths = paths;
  watch.Stamps.clear();
  for (const std::string& path : paths) watch.Stamps.push_back(StampFile(path));
  watch.LastLook = RealSeconds();
}

bool WatchedFilesChanged(TFileWatch& watch) {
  const double now = RealSeconds();
  if (now - watch.LastLook < watch.PollSeconds) return false;
  watch.LastLook = now;
  bool changed = false;
  for (size_t i = 0; i < watch.Paths.size(); ++i) {
    const TFileStamp stamp = StampFile(watch.Paths[i]);
    changed = changed || !(stamp == watch.Stamps[i]);
    watch.Stamps[i] = stamp;
  }
  return changed;
}

}  // namespace vanu
