// Warnings for project text that builds and loads but cannot work the way it
// reads: animators where nothing advances them,
// collision checks between shapes that have no test, key names spelled
// into KeyPress.Keys, components that act on the running game in a content's
// Producers. They never fail a build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/component.h"

namespace vanu {

// A component as the text wrote it, with where.
struct TWrittenComponent {
  TJComponent* Component;
  int32_t Line;                        // of its class name, from 1
  std::vector<int32_t> PropertyLines;  // by PropIndex: where the text sets it, 0 where it does not
};

struct TBuildWarning {
  int32_t Line;
  std::string Message;
};

// The warnings for a built tree, `written` holding its components in text
// order, the root first; sorted by line, each once.
std::vector<TBuildWarning> FindBuildWarnings(const std::vector<TWrittenComponent>& written);

}  // namespace vanu
