/*
 * WatchFiles records a baseline stamp for each path. WatchedFilesChanged, at most once per
 * PollSeconds of steady-clock time, takes every path's stamp again and reports whether any differs
 * from the previous look.
 */
#include "platform/file_watch.h"

#include <chrono>
#include <filesystem>

#include "platform/files.h"

namespace vanu {

namespace {

double RealSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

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
    // Every stamp is refreshed even after a change is found, so the next look compares against
    // now.
    changed = changed || !(stamp == watch.Stamps[i]);
    watch.Stamps[i] = stamp;
  }
  return changed;
}

}  // namespace vanu
