// Shared by the tools tests: registration of every class, a class whose
// references and lists accept only some classes, and small helpers.
#pragma once

#include <elf.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/class_ids.h"
#include "core/command.h"
#include "core/component.h"
#include "support/temp_dir.h"

namespace vanu::test {

constexpr int HolderId = FirstTestClassId + 6;

// Holds<T>() on each kind that can hold components: a group reference, a
// list of commands (an unregistered base) and an inline group.
class THolder : public TJComponent {
 public:
  TJComponent* Group = nullptr;
  TJComponentList* Commands = nullptr;
  TJComponent* Inner = nullptr;
  void DeclareProperties(TJPropertyList& list) override;
};

// Registers every engine class, the test classes and THolder (idempotent).
void RegisterToolTestClasses();

using Bytes = std::vector<uint8_t>;

// Builds text named "test.yaml" into a block; fails the test on error.
Bytes BuildOrFail(const std::string& text, const std::string& fileName = "test.yaml");
// Dumps a block; fails the test on error.
std::string DumpOrFail(const Bytes& block);

std::string ReadTextFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// One run of vanu-tool, in-process: its exit status and what it printed.
struct TToolRun {
  int Status;
  std::string Out;
  std::string Err;
};
TToolRun Tool(std::vector<std::string> args);

// The smallest image vanu-tool pack takes for a player: a 64-bit ELF header
// and one section, of type `sectionType` (a note section unless named),
// that holds the player's note. It runs nowhere.
Bytes FakePlayerProgram(uint32_t sectionType = SHT_NOTE);

}  // namespace vanu::test
