// Loading the game: the project block becomes the application tree, checked
// before anything of it runs.
#pragma once

#include <string>

#include "app/application.h"
#include "core/reader.h"

namespace vanu {

// Where the player looks for its project, first that yields a block.
struct TProjectSources {
  std::string ProjectFile;     // named on the command line, empty for none
  std::string ExecutablePath;  // the running program, for the appended payload
  std::string LooseFile;       // "vanu.dat" beside the executable
};

// Finds and reads the project; any failure ends in FatalError (no project
// anywhere names the places looked at).
TJComponent* LoadProject(const TProjectSources& sources);

// Finds and reads the project (LoadProject), makes sure its root is an
// application and that all of its code passes the load-time checks, and
// stores it in TheApplication. Any failure ends in FatalError.
TJApplication* LoadApplication(const TProjectSources& sources);

// The same for a tree already read from a project block: makes sure `root`
// is an application whose code passes the checks and stores it in
// TheApplication. Any failure ends in FatalError.
TJApplication* AdoptApplication(TJComponent* root);

}  // namespace vanu
