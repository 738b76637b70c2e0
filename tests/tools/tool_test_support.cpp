/*
 * Helpers shared by the tool tests: registering the engine's and the test's component classes,
 * wrappers that build or dump a project block and record a test failure while still returning,
 * reading and writing whole files, running the tool in-process with captured output and error
 * streams, and building a minimal ELF image that passes as a player. BuildOrFail, DumpOrFail and
 * Tool each register the classes first, so a test can call them without registering itself.
 */
#include "tools/tool_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "core/player_note.h"
#include "core/registry.h"
#include "runtime/init_subsystems.h"
#include "support/test_components.h"
#include "tools/text/project_builder.h"
#include "tools/text/project_dump.h"
#include "tools/tool_commands.h"

namespace vanu::test {

// Base properties come first, then three properties that each restrict their class with Holds<T>:
// a single reference, a list, and an inline component, which the class-mismatch error cases rely
// on.
void THolder::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Group", OffsetOf(&Group), pkComponentRef).Holds<TLogicalGroup>();
  AddProperty(list, "Commands", OffsetOf(&Commands), pkComponentList).Holds<TCommand>();
  AddProperty(list, "Inner", OffsetOf(&Inner), pkInlineComponent).Holds<TLogicalGroup>();
}

void RegisterToolTestClasses() {
  InitSubsystems();
  RegisterTestComponents();
  // Holder is registered last, under HolderId, so the text name "Holder" resolves to THolder.
  RegisterComponentClass<THolder>(HolderId, "Holder");
}

Bytes BuildOrFail(const std::string& text, const std::string& fileName) {
  RegisterToolTestClasses();
  Bytes block;
  std::string error;
  // EXPECT rather than ASSERT, so a failure is recorded and the function still returns whatever
  // the block holds.
  EXPECT_TRUE(BuildProjectBlock(text, fileName, block, error)) << error << "\n" << text;
  return block;
}

std::string DumpOrFail(const Bytes& block) {
  RegisterToolTestClasses();
  std::string text, error;
  EXPECT_TRUE(DumpProjectBlock(block.data(), block.size(), text, error)) << error;
  return text;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

TToolRun Tool(std::vector<std::string> args) {
  RegisterToolTestClasses();
  // argv[0] is "vanu-tool", so error and usage messages read as they would in a real run.
  args.insert(args.begin(), "vanu-tool");
  std::vector<const char*> argv;
  // The pointers point into args, which outlives the RunTool call.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = RunTool(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

// The ELF header is at offset 0, the player note directly after it, and one section header after
// the note that points back at the note with the given section type.
Bytes FakePlayerProgram(uint32_t sectionType) {
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_shoff = sizeof header + sizeof(TPlayerNote);
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 1;
  Elf64_Shdr section{};
  section.sh_type = sectionType;
  section.sh_offset = sizeof header;
  section.sh_size = sizeof(TPlayerNote);
  const TPlayerNote note;
  // The image holds exactly the header, the note and one section header, with nothing past the
  // section table.
  Bytes image(sizeof header + sizeof note + sizeof section);
  std::memcpy(image.data(), &header, sizeof header);
  std::memcpy(image.data() + sizeof header, &note, sizeof note);
  std::memcpy(image.data() + header.e_shoff, &section, sizeof section);
  return image;
}

}  // namespace vanu::test
