#include "tools/tool_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/registry.h"
#include "runtime/init_subsystems.h"
#include "support/test_components.h"
#include "tools/project_builder.h"
#include "tools/project_dump.h"

namespace vanu::test {

void THolder::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Group", OffsetOf(&Group), pkComponentRef).Holds<TLogicalGroup>();
  AddProperty(list, "Commands", OffsetOf(&Commands), pkComponentList).Holds<TCommand>();
  AddProperty(list, "Inner", OffsetOf(&Inner), pkInlineComponent).Holds<TLogicalGroup>();
}

void RegisterToolTestClasses() {
  InitSubsystems();
  RegisterTestComponents();
  RegisterComponentClass<THolder>(HolderId, "Holder");
}

Bytes BuildOrFail(const std::string& text, const std::string& fileName) {
  RegisterToolTestClasses();
  Bytes block;
  std::string error;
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

}  // namespace vanu::test
