// The JSON Schema of project text: docs/project-text.schema.json is what the
// tool prints, and a standard validator accepts every example and rejects
// typos.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "tools/tool_test_support.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

// Debian's Python carries python3-jsonschema (scripts/install-deps.sh).
std::string Python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

std::string Shell(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) output.append(buffer, n);
  return output;
}

TEST(Schema, TheCommittedSchemaIsWhatTheToolPrints) {
  const test::TToolRun run = test::Tool({"schema"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(test::ReadTextFile(VANU_SOURCE_DIR "/docs/project-text.schema.json") == run.Out)
      << "docs/project-text.schema.json is out of date: regenerate it with\n"
         "  build/vanu-tool schema > docs/project-text.schema.json";
}

TEST(Schema, AStandardValidatorAcceptsTheExamplesAndRejectsTypos) {
  if (Shell(Python() + " -c 'import jsonschema, yaml' 2>&1 && echo ok") != "ok\n")
    FAIL() << "the schema check needs Python's jsonschema and yaml: run scripts/install-deps.sh";
  const std::string dir = test::MakeTempDir("schema");
  test::WriteFile(dir + "/schema.json", test::Tool({"schema"}).Out);
  std::string files;
  int examples = 0;
  for (const auto& entry : fs::directory_iterator(VANU_SOURCE_DIR "/examples"))
    if (entry.path().extension() == ".yaml") {
      files += " " + entry.path().string();
      ++examples;
    }
  ASSERT_GT(examples, 0);
  // Each is an error the builder reports too.
  const char* wrong[] = {
      "Application: {Content: [Sound: {Osc1Wavefrom: Saw}]}",        // a misspelt property
      "Application: {Content: [Sound: {Osc1Waveform: Sine}]}",       // a name the property does not have
      "Application: {Content: [Sound: {Osc1Waveform: 300}]}",        // beyond a byte
      "Application: {OnUpdate: [PlaySoud: {}]}",                     // a misspelt class
      "Application: {Content: [Material: {Textures: [Mesh: {}]}]}",  // a class the list cannot hold
      "Application: {ClearColor: [1, 0, 0]}",                        // a colour of three numbers
  };
  int i = 0;
  for (const char* text : wrong) {
    const std::string path = dir + "/wrong" + std::to_string(i++) + ".yaml";
    test::WriteFile(path, text);
    files += " " + path;
  }
  const std::string right = dir + "/right.yaml";
  test::WriteFile(right, "Application: {Content: [Sound: {Osc1Waveform: 1, Mod1Destination: Pan}]}");
  files += " " + right;
  const std::string report = Shell(Python() + " " VANU_SOURCE_DIR "/tests/tools/validate_with_schema.py " + dir +
                                 "/schema.json" + files + " 2>&1");
  size_t valid = 0, invalid = 0;
  for (size_t at = report.find(": valid\n"); at != std::string::npos; at = report.find(": valid\n", at + 1)) ++valid;
  for (size_t at = report.find("/wrong"); at != std::string::npos; at = report.find("/wrong", at + 1))
    if (report.find(": invalid: ", at) < report.find('\n', at)) ++invalid;
  EXPECT_EQ(valid, static_cast<size_t>(examples) + 1) << report;
  EXPECT_EQ(invalid, std::size(wrong)) << report;
}

}  // namespace
}  // namespace vanu
