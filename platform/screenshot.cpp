#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/frame_capture.h"
#include "platform/png_file.h"

namespace vanu {

namespace {

std::string ScreenshotBase = "vanu";

bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

void SetScreenshotProject(const std::string& projectPath) {
  const size_t slash = projectPath.rfind('/');
  const size_t dot = projectPath.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  ScreenshotBase = hasExtension ? projectPath.substr(0, dot) : projectPath;
  if (ScreenshotBase.empty()) ScreenshotBase = "vanu";
}

std::string NextScreenshotPath() {
  // Never replaces an earlier picture: the first number not yet taken.
  for (int n = 1; n < 100000; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "-%03d.png", n);
    const std::string path = ScreenshotBase + number;
    if (!PathExists(path)) return path;
  }
  return "";
}

bool TakeScreenshot() {
  const std::string path = NextScreenshotPath();
  if (path.empty()) {
    std::fprintf(stderr, "screenshot not written: %s-001.png to -99999.png all exist\n", ScreenshotBase.c_str());
    return false;
  }
  std::vector<uint8_t> rgba;
  ReadFramePixels(rgba);
  // The frame buffer's alpha is whatever the game left there; a picture
  // viewer would show it as holes.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  // All or nothing: a failed picture (a full disk) leaves no file.
  std::string error;
  if (!WritePng(path, ScreenWidth(), ScreenHeight(), rgba.data(), &error)) {
    std::fprintf(stderr, "screenshot not written: %s\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "screenshot written: %s\n", path.c_str());
  return true;
}

}  // namespace vanu
