// Builds arbitrary text as project text (YAML) into a project block, as
// `vanu-tool build` does. Every input must end in a block or an error
// message; a block the builder writes must read back. The text fuzzes the
// YAML front end, the builder and, through code properties and libraries,
// the expression compiler; seeds hold project texts with code of each kind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/reader.h"
#include "player/init_subsystems.h"
#include "tools/project_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool initialised = [] {
    vanu::InitSubsystems();
    return true;
  }();
  (void)initialised;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<uint8_t> block;
  std::string error;
  if (!vanu::BuildProjectBlock(text, "fuzz.yaml", block, error)) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  vanu::TJComponent* root = vanu::ReadProjectBlock(block.data(), block.size(), error);
  if (!root) {  // the builder wrote a block the player refuses
    std::fprintf(stderr, "built block rejected: %s\n", error.c_str());
    std::abort();
  }
  vanu::DestroyComponent(root);
  return 0;
}
