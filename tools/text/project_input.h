// The project a vanu-tool command works on: project text (.yaml, .yml) or a
// project block, read whole, as the command needs it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/synthesizer.h"

namespace vanu {

class TJApplication;

// By its extension: .yaml or .yml.
bool IsProjectText(const std::string& path);

// Reads at most `limit` bytes of the file; false with `error` naming the
// file and the reason.
bool ReadInputFile(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit, std::string& error);

// Reads the project text file at `path` and builds its block; the build's
// warnings go to `warnings` and the files it read besides the text to
// `files`, when given.
bool BuildProjectFile(const std::string& path, std::vector<uint8_t>& block, std::string& error,
                      std::vector<std::string>* warnings = nullptr, std::vector<std::string>* files = nullptr);

// The project as a block: the file itself, or built from its text. A block
// is not checked here (CheckProjectBlock). False with `error` set.
bool ReadProjectAsBlock(const std::string& path, std::vector<uint8_t>& block, std::string& error);

// The project as text: the file itself, or its block as `vanu-tool dump`
// writes it. False with `error` set.
bool ReadProjectAsText(const std::string& path, std::string& text, std::string& error);

// What building project text changes outside its own tree: every new model
// draws from the random generator, and a mixer writes the synthesiser's
// settings. A build the game must not notice keeps them and puts them back.
struct TGameGlobals {
  uint32_t Seed = 0;  // the random generator's state
  TMixerSettings Mixer;
};
TGameGlobals KeepGameGlobals();
void RestoreGameGlobals(const TGameGlobals& kept);

// What keeps the player from playing a block: "" when its root is an
// application, else a message naming `input`.
std::string GameRootProblem(const std::string& input, const std::vector<uint8_t>& block);

// The game a block holds (its root must be an application), read as the
// player reads it: from the random generator's state at program start,
// whatever the tool built or read before (building text draws from it, as
// every new model does). It becomes TheApplication.
TJApplication* ReadGame(const std::vector<uint8_t>& block);

}  // namespace vanu
