/*
 * Copies each process argument, argv[0] included, into a vector of strings.
 */
#include "platform/command_line.h"

namespace vanu {

std::vector<std::string> ProcessArguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace vanu
