#include "app/load_application.h"

#include "core/fatal.h"
#include "expr/compile.h"
#include "platform/files.h"

namespace vanu {

namespace {

// True when the bytes start like text (no control bytes but tab and line
// ends in the first 512): project text given where a block belongs.
bool LooksLikeText(const uint8_t* data, size_t size) {
  const size_t n = size < 512 ? size : 512;
  for (size_t i = 0; i < n; ++i)
    if (data[i] < 0x20 && data[i] != '\t' && data[i] != '\n' && data[i] != '\r') return false;
  return n > 0;
}

std::string CannotRead(const std::string& path, const std::string& why) {
  return "could not read the project file \"" + path + "\": it " + why;
}

TJComponent* ReadOrDie(const uint8_t* data, size_t size, const std::string& source) {
  std::string error;
  TJComponent* root = ReadProjectBlock(data, size, error);
  if (root) return root;
  if (LooksLikeText(data, size))
    FatalError("\"" + source + "\" is project text, not a project block: build it first with " +
               "\"vanu-tool build " + source + " -o game.dat\"");
  FatalError(error + " (" + source + ")");
}

}  // namespace

TJComponent* LoadProject(const TProjectSources& sources) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!sources.ProjectFile.empty()) {
    if (!ReadFileBytes(sources.ProjectFile, bytes, why)) FatalError(CannotRead(sources.ProjectFile, why));
    if (bytes.empty()) FatalError(CannotRead(sources.ProjectFile, "is empty"));
    return ReadOrDie(bytes.data(), bytes.size(), sources.ProjectFile);
  }
  size_t offset = 0, size = 0;
  if (ReadFileBytes(sources.ExecutablePath, bytes, why)) {
    if (FindAppendedPayload(bytes, offset, size)) return ReadOrDie(bytes.data() + offset, size, sources.ExecutablePath);
    // The mark of a packed game is there, the block is not whole: a file
    // cut short in the middle of its project.
    if (EndsWithPayloadMagic(bytes))
      FatalError("project block is damaged: its length does not fit in the program (" + sources.ExecutablePath + ")");
  }
  const std::string& loose = sources.LooseFile;
  if (ReadFileBytes(loose, bytes, why)) {
    if (bytes.empty()) FatalError(CannotRead(loose, "is empty"));
    return ReadOrDie(bytes.data(), bytes.size(), loose);
  }
  // A loose file that is there but cannot be read (a directory, too large) says so.
  if (StampFile(loose).Kind != 0) FatalError(CannotRead(loose, why));
  FatalError("no project found: no project file was named on the command line, \"" +
             sources.ExecutablePath + "\" carries no appended project, and \"" + loose +
             "\" does not exist");
}

TJApplication* LoadApplication(const TProjectSources& sources) { return AdoptApplication(LoadProject(sources)); }

TJApplication* AdoptApplication(TJComponent* root) {
  auto* app = dynamic_cast<TJApplication*>(root);
  if (!app) FatalError("the project's root is not an application");
  CheckAllCode(app);
  TheApplication = app;
  return app;
}

}  // namespace vanu
