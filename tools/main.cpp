// vanu-tool: builds project text into blocks, dumps blocks as text, packs
// standalone games and captures headless runs (see tools/tool_commands.h).
#include <iostream>

#include "runtime/init_subsystems.h"
#include "tools/tool_commands.h"

int main(int argc, char** argv) {
  vanu::InitSubsystems();
  return vanu::RunTool(argc, argv, std::cout, std::cerr);
}
