// Hearing of changes to files a caller names (the tool's live run).
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace vanu {

// Files whose changes a caller wants to hear of (the tool's live run). This
// back end polls: each look compares every file's stamp with the one seen
// before, costing a status read per file, and looks at most once every
// PollSeconds of real time, so a caller may ask every frame. A back end with
// change notices from its system may answer sooner; the contract is the same.
struct TFileWatch {
  double PollSeconds = 0.05;
  std::vector<std::string> Paths;
  std::vector<TFileStamp> Stamps;
  double LastLook = -1e9;  // seconds of the real clock
};
// Watches `paths` from now on: their changes so far are not reported.
void WatchFiles(TFileWatch& watch, const std::vector<std::string>& paths);
// Whether a watched file changed since the last look that said so (or since
// WatchFiles); false without looking when the last look is too recent.
bool WatchedFilesChanged(TFileWatch& watch);

}  // namespace vanu
