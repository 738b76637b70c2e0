// The class and property reference: docs/reference.md is what the tool
// prints, every class and stored property is described, and value names
// work in project text both ways.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>

#include "tools/reference/reference.h"
#include "tools/reference/reference_table.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

std::string Reference() {
  test::RegisterToolTestClasses();
  std::ostringstream out;
  PrintReference(out);
  return out.str();
}

TEST(Reference, TheCommittedPageIsWhatTheToolPrints) {
  const std::string committed = test::ReadTextFile(VANU_SOURCE_DIR "/docs/reference.md");
  EXPECT_TRUE(committed == Reference())
      << "docs/reference.md is out of date: regenerate it with\n"
         "  build/vanu-tool reference > docs/reference.md\n"
         "and commit it with the change that altered a class or tools/reference/reference_table.cpp";
  const test::TToolRun run = test::Tool({"reference"});
  EXPECT_EQ(run.Status, 0);
  EXPECT_EQ(run.Out, Reference());
  EXPECT_EQ(test::Tool({"reference", "game.dat"}).Status, 2);
}

TEST(Reference, EveryClassAndStoredPropertyIsDescribed) {
  test::RegisterToolTestClasses();
  std::string missing;
  for (const std::string& name : UndocumentedNames()) missing += "  " + name + "\n";
  EXPECT_EQ(missing, "") << "these have no entry in tools/reference/reference_table.cpp; describe them there, then "
                            "regenerate docs/reference.md (build/vanu-tool reference > docs/reference.md)";
}

// A note for a registered class that no property of it takes is a misspelt
// name; notes for classes not registered yet wait for them.
TEST(Reference, EveryNoteOfARegisteredClassDescribesOneOfItsProperties) {
  test::RegisterToolTestClasses();
  for (const TPropertyNote& note : PropertyNotes()) {
    std::istringstream classes(note.Classes);
    for (std::string name; classes >> name;) {
      if (name == "*") continue;
      const TJComponentInfo* info = GetInfoByName(name.c_str());
      if (!info) continue;
      TJPropertyList& props = ClassProperties(*info);
      bool used = false;
      for (int32_t i = 0; i < props.Count && !used; ++i) used = FindPropertyNote(name, props.Get(i)->Name) == &note;
      EXPECT_TRUE(used) << name << " has no property " << note.Property;
    }
  }
}

// Names are what project text writes: identifiers, one per value, and each
// value fits a byte.
TEST(Reference, ValueNamesAreDistinctIdentifiers) {
  test::RegisterToolTestClasses();
  for (const TJComponentInfo* info : PlayerClasses()) {
    TJPropertyList& props = ClassProperties(*info);
    for (int32_t i = 0; i < props.Count; ++i) {
      const TJProperty* p = props.Get(i);
      const TEnumeration* names = FindEnumeration(info->Name, p->Name);
      if (!names) continue;
      const std::string where = std::string(info->Name) + "." + p->Name;
      EXPECT_TRUE(p->Kind == pkByte || p->Kind == pkInteger) << where;
      std::set<std::string> seenNames;
      std::set<int32_t> seenValues;
      for (const TEnumValue& v : names->Values) {
        EXPECT_TRUE(seenNames.insert(v.Name).second) << where << " " << v.Name;
        EXPECT_TRUE(seenValues.insert(v.Value).second) << where << " " << v.Value;
        EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(v.Name[0]))) << where << " " << v.Name;
        EXPECT_TRUE(v.Value >= 0 && v.Value <= 255) << where << " " << v.Value;
      }
    }
  }
}

// Names and numbers build the same block; dump writes the name, and the
// number for a value without one.
TEST(Reference, ValueNamesInProjectText) {
  struct TCase {
    const char* Text;
    const char* Dumped;  // a line of the dump
  } cases[] = {
      {"Sound: {Osc1Waveform: Saw}", "Osc1Waveform: Saw"},
      {"Sound: {Osc1Waveform: 1}", "Osc1Waveform: Saw"},
      {"Sound: {Osc1Waveform: 7}", "Osc1Waveform: 7"},
      {"Sound: {Lfo2Waveform: Square}", "Lfo2Waveform: Square"},
      {"Sound: {Mod3Destination: Osc1PulseWidth}", "Mod3Destination: Osc1PulseWidth"},
      {"AudioMixer: {GlobalLfo2Waveform: Random}", "GlobalLfo2Waveform: Random"},
      {"Material: {Blend: AlphaBlend, Shading: Wireframe}", "Blend: AlphaBlend"},
      {"Model: {CollisionShape: Circle2D}", "CollisionShape: Circle2D"},
      {"Application: {AspectMode: Ratio16x9}", "AspectMode: Ratio16x9"},
  };
  for (const TCase& c : cases) {
    const test::Bytes block = test::BuildOrFail(c.Text);
    const std::string text = test::DumpOrFail(block);
    EXPECT_NE(text.find(c.Dumped), std::string::npos) << c.Text << "\n" << text;
    EXPECT_EQ(test::BuildOrFail(text), block) << text;
  }
  // The same name means different numbers in different properties.
  EXPECT_EQ(test::BuildOrFail("Sound: {Osc1Waveform: Square}"), test::BuildOrFail("Sound: {Osc1Waveform: 0}"));
  EXPECT_EQ(test::BuildOrFail("Sound: {Lfo1Waveform: Square}"), test::BuildOrFail("Sound: {Lfo1Waveform: 2}"));
}

}  // namespace
}  // namespace vanu
