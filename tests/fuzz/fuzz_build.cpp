// Builds arbitrary text as project text (YAML) into a project block, as
// `vanu-tool build` does. Every input must end in a block or an error
// message; a block the builder writes must read back. An input holding a
// zero byte is code instead: a library's source before it, an expression's
// after it, put into a small project with a variable, an int variable and
// an array, so that mutations reach the expression compiler without having
// to keep the YAML around them intact.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/reader.h"
#include "runtime/init_subsystems.h"
#include "tools/text/project_builder.h"

namespace {

// Every line indented to sit inside a literal block.
std::string Indented(const std::string& source) {
  std::string text = "          ";
  for (char ch : source) {
    text += ch;
    if (ch == '\n') text += "          ";
  }
  return text + "\n";
}

std::string CodeProject(const std::string& input) {
  const size_t split = input.find('\0');
  return "LogicalGroup:\n"
         "  Commands:\n"
         "    - DefineVariable: {Name: V}\n"
         "    - DefineVariable: {Name: I, ValueKind: 1}\n"
         "    - DefineArray: {Name: A, Dimensions: 1, Extent1: 4, Extent2: 4, ValueKind: 1}\n"
         "    - Library:\n"
         "        Code: |2\n" +
         Indented(input.substr(0, split)) +
         "    - Expression:\n"
         "        Code: |2\n" +
         Indented(input.substr(split + 1));
}

}  // namespace

// Registers every class once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vanu::InitSubsystems();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('\0') != std::string::npos) text = CodeProject(text);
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
