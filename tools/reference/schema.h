// A JSON Schema of project text (`vanu-tool schema`), made from the class
// registry and the reference table: class names as keys, their properties
// with the JSON types their kinds are written as, and value names. A
// YAML-aware editor given it completes names and underlines typos.
#pragma once

#include <ostream>

namespace vanu {

void PrintSchema(std::ostream& out);

}  // namespace vanu
