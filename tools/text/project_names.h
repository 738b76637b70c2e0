// The names project text gives components, found again in a game loaded
// from that project, so vanu-tool capture can read values and report events
// by the names the author wrote.
#pragma once

#include <string>
#include <unordered_map>

namespace vanu {

class TJComponent;

struct TProjectNames {
  std::unordered_map<std::string, TJComponent*> Components;   // "Ball" -> its component; "App" the root
  std::unordered_map<const TJComponent*, std::string> Names;  // the other way
  bool FromBlock = false;  // the names are dump's, not the author's
};

// Names the components of `root`, a tree read from the project at `path`:
// by the Names of the text when the project is text, by the names `vanu-tool
// dump` gives referenced components (Model_7) when it is a block. A name
// given to a component outside every list (an inline one) is left out.
// What the game owns outside its tree is left as it was (TGameGlobals). False with `error` set when
// the project cannot be read.
bool NameProjectComponents(const std::string& path, TJComponent* root, TProjectNames& names, std::string& error);

}  // namespace vanu
