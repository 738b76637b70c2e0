// Feeds arbitrary bytes to the project reader, with every component class
// of the player registered. A block it accepts must survive cloning and
// destruction, and writing it, reading that back and
// writing again must give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/component.h"
#include "core/reader.h"
#include "core/writer.h"
#include "runtime/init_subsystems.h"

namespace {

vanu::TJComponent* ReadKeeping(const uint8_t* data, size_t size, vanu::TPresenceMap& presence,
                               std::string& error) {
  return vanu::ReadProjectBlock(data, size, error, {true, &presence});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool initialised = [] {
    vanu::InitSubsystems();
    return true;
  }();
  (void)initialised;
  vanu::TPresenceMap presence;
  std::string error;
  vanu::TJComponent* root = ReadKeeping(data, size, presence, error);
  if (!root) return 0;
  std::vector<uint8_t> first = vanu::WriteProjectBlock(root, &presence);
  vanu::DestroyComponent(vanu::Clone(root));
  vanu::DestroyComponent(root);

  vanu::TPresenceMap again;
  vanu::TJComponent* reread = ReadKeeping(first.data(), first.size(), again, error);
  if (!reread) {  // the writer produced a block the reader rejects
    std::fprintf(stderr, "written block rejected: %s\n", error.c_str());
    std::abort();
  }
  if (vanu::WriteProjectBlock(reread, &again) != first) std::abort();
  vanu::DestroyComponent(reread);
  return 0;
}
