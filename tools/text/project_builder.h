// Project text (YAML) to component tree and project block. The text names
// classes and properties by their registered names, so every registered class
// can be written without any change here. See docs/project-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/component.h"
#include "core/reader.h"

namespace vanu {

// A tree built from project text, with the properties the text named.
struct TBuiltProject {
  TJComponent* Root = nullptr;  // the caller destroys it (DestroyComponent)
  TPresenceMap Presence;        // for WriteProjectBlock: exactly the named properties
  std::unordered_map<std::string, TJComponent*> Names;  // every Name the text gives
  // "file:line: warning: ..." for what builds but cannot work as written,
  // each once, in the order of the text.
  std::vector<std::string> Warnings;
  std::vector<std::string> Files;  // every file a {File: path} named, as read
};

// Builds the tree described by `text`. `fileName` names the text in messages,
// and files named by binary properties are found relative to its directory.
// On error returns false, builds nothing and sets `error` to
// "file:line:column: what was expected".
bool BuildProjectTree(const std::string& text, const std::string& fileName, TBuiltProject& project,
                      std::string& error);

// Builds the text and writes it as a project block; the build's warnings go
// to `warnings` and the files it read besides the text to `files`, when
// given.
bool BuildProjectBlock(const std::string& text, const std::string& fileName, std::vector<uint8_t>& block,
                       std::string& error, std::vector<std::string>* warnings = nullptr,
                       std::vector<std::string>* files = nullptr);

// The most project text may hold. The YAML reader and the components built
// take about a hundred times the text's size in memory, so text is held well
// below the 1 GiB of a block; larger binary data goes in files of its own.
inline constexpr uint64_t MaxProjectTextBytes = uint64_t{16} << 20;

}  // namespace vanu
