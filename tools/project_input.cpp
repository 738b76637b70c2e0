/*
 * Decides by extension whether a project file is text or a block, and gives a command whichever
 * form it needs, building text into a block or dumping a block as text. It also checks that a
 * block's root is an Application, reads a block as a game, and lets a caller save and put back the
 * random seed and mixer settings around a build.
 */
#include "tools/project_input.h"

#include <filesystem>

#include "app/load_application.h"
#include "core/class_ids.h"
#include "core/reader.h"
#include "math/random.h"
#include "platform/files.h"
#include "tools/did_you_mean.h"
#include "tools/project_builder.h"
#include "tools/project_dump.h"

namespace vanu {

bool IsProjectText(const std::string& path) {
  // The comparison is case-sensitive, and a path with no extension counts as a block.
  const std::string extension = std::filesystem::path(path).extension().string();
  return extension == ".yaml" || extension == ".yml";
}

bool ReadInputFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit, std::string& error) {
  std::string why;
  if (ReadFileBytes(path, bytes, why, limit)) return true;
  error = path + ": cannot read the file: it " + why;
  return false;
}

bool ReadProjectAsBlock(const std::string& path, std::vector<uint8_t>& block, std::string& error) {
  if (IsProjectText(path)) return BuildProjectFile(path, block, error);
  return ReadInputFile(path, block, MaxFileBytes, error);
}

bool ReadProjectAsText(const std::string& path, std::string& text, std::string& error) {
  std::vector<uint8_t> bytes;
  if (IsProjectText(path)) {
    // Text and blocks have separate size limits: MaxProjectTextBytes for text, MaxFileBytes for a
    // block.
    if (!ReadInputFile(path, bytes, MaxProjectTextBytes, error)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
  }
  if (!ReadInputFile(path, bytes, MaxFileBytes, error)) return false;
  if (DumpProjectBlock(bytes.data(), bytes.size(), text, error)) return true;
  error = path + ": " + error;
  return false;
}

// A block's first byte is its root's class id.
std::string GameRootProblem(const std::string& input, const std::vector<uint8_t>& block) {
  // The top bit is masked off, and an empty block is taken as class id 0.
  const auto root = static_cast<TClassId>(block.empty() ? 0 : block[0] & 127);
  if (root == TClassId::Application) return "";
  return input + ": the root is " + WithArticle(ClassIdName(root)) +
         "; the player plays only an Application: a game's text starts with \"Application:\"";
}

// BuildGame takes this before building and restores it on failure, so a failed rebuild leaves the
// playing game's seed and mixer settings as they were.
TGameGlobals KeepGameGlobals() { return {RandomSeed.load(), Synthesizer.Settings}; }

void RestoreGameGlobals(const TGameGlobals& kept) {
  RandomSeed = kept.Seed;
  Synthesizer.Settings = kept.Mixer;
}

TJApplication* ReadGame(const std::vector<uint8_t>& block) {
  std::string error;
  // Zeroing the seed first makes each read start from the same seed; BuildGame has already checked
  // the block, so the reader's error text is dropped.
  RandomSeed = 0;
  return AdoptApplication(ReadProjectBlock(block.data(), block.size(), error));
}

}  // namespace vanu
