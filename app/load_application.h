// Loading the game: the project block becomes the application tree, checked
// before anything of it runs.
#pragma once

#include "app/application.h"
#include "core/reader.h"

namespace vanu {

// Finds and reads the project (LoadProject), makes sure its root is an
// application and that all of its code passes the load-time checks, and
// stores it in TheApplication. Any failure ends in FatalError.
TJApplication* LoadApplication(const TProjectSources& sources);

// The same for a tree already read from a project block: makes sure `root`
// is an application whose code passes the checks and stores it in
// TheApplication. Any failure ends in FatalError.
TJApplication* AdoptApplication(TJComponent* root);

}  // namespace vanu
