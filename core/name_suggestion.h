// Suggestions for mistyped names: the known name closest to the one
// written, when it is close enough to be the intended one. Project text,
// the tools' options and scripted input all suggest the same way.
#pragma once

#include <string>
#include <vector>

namespace vanu {

// " (did you mean 'Code'?)" for the candidate nearest to `written` by edit
// distance, ignoring case, when that distance is at most a third of the
// name's length (at least 1, and 0 when only the case differs); "" when no
// candidate is that close.
std::string DidYouMean(const std::string& written, const std::vector<std::string>& candidates);

}  // namespace vanu
