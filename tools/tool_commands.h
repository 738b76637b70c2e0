// The vanu-tool command line: build, dump, pack and capture.
#pragma once

#include <ostream>

namespace vanu {

// Runs one vanu-tool command (argv[0] is the program path) and returns the
// exit status: 0 done, 1 the command failed (nothing written), 2 the command
// line is wrong. Messages go to `err`, a dump and --help texts to `out`.
// Every component class must be registered first (InitSubsystems). capture
// runs the game in this process and ends it with FatalError on failure.
int RunTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace vanu
