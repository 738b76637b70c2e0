// Suggestions for names a project mistyped: the known name closest to the
// one written, when it is close enough to be the intended one.
#pragma once

#include <string>
#include <vector>

namespace vanu {

class TJComponent;

// " (did you mean 'Code'?)" for the candidate nearest to `written` by edit
// distance, ignoring case, when that distance is at most a third of the
// name's length (at least 1, and 0 when only the case differs); "" when no
// candidate is that close.
std::string DidYouMean(const std::string& written, const std::vector<std::string>& candidates);

// The names of every registered class ("LogicalGroup", "Mesh", ...).
std::vector<std::string> RegisteredClassNames();

// The names project text may give as keys of c: its properties and "Name".
std::vector<std::string> PropertyNames(const TJComponent* c);

// "a Mesh", "an Application": a class name as messages say it.
std::string WithArticle(const std::string& className);

}  // namespace vanu
