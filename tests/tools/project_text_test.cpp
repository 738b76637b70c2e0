/*
 * Tests turning YAML project text into component trees and blocks, and dumping blocks back to
 * text. BuildTree parses text with BuildProjectTree into a live tree that a test inspects through
 * casts and then destroys. Other tests compare bytes through test::BuildOrFail and
 * test::DumpOrFail, or read a block back with ReadProjectBlock and a presence map to see which
 * properties it holds. The tool test classes are registered before any text is built or block
 * written, so that class names such as AllKinds resolve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/reader.h"
#include "core/registry.h"
#include "core/writer.h"
#include "support/test_components.h"
#include "tools/text/project_builder.h"
#include "tools/text/project_dump.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

using test::Bytes;
using test::TAllKinds;

// Builds the text into a tree; the caller destroys the root.
TJComponent* BuildTree(const std::string& text, const std::string& fileName = "test.yaml") {
  // Registration comes first so the builder can find AllKinds, LogicalGroup and the other test
  // class names.
  test::RegisterToolTestClasses();
  TBuiltProject project;
  std::string error;
  // A failed build is reported as a non-fatal failure and the root is returned as it stands, which
  // is why each caller asserts it is not null before using it.
  EXPECT_TRUE(BuildProjectTree(text, fileName, project, error)) << error;
  return project.Root;
}

// Assumes the root is an AllKinds whose List holds at least one item; both casts are unchecked.
TAllKinds* FirstChild(TJComponent* root) {
  return static_cast<TAllKinds*>(static_cast<TAllKinds*>(root)->List->Get(0));
}

// Copies the float's bit pattern, because -0 and +0 compare equal as floats; -0.0f gives
// 0x80000000.
uint32_t Bits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

TEST(ProjectText, PlainValuesReachTheirStorage) {
  TJComponent* root = BuildTree(R"(
AllKinds:
  Float: -0
  Scalar: 0.5
  Rect: [1, -2.5, 3e2, .inf]
  Color: [1, 0.5, 0, 0.25]
  String: "héllo \"x\"\n"
  Integer: -2147483648
  Vector: [0.1, 2, -3]
  Byte: 255
  Flag: false
  Blob: AAEC/w==
)");
  ASSERT_NE(root, nullptr);
  auto* c = static_cast<TAllKinds*>(root);
  EXPECT_EQ(Bits(c->Float), 0x80000000u);
  EXPECT_EQ(c->Scalar, 0.5f);
  // The four list items fill the rectangle in order, so -2.5 lands in Top, 3e2 in Right and .inf
  // in Bottom.
  EXPECT_EQ(c->Rect.Top, -2.5f);
  EXPECT_EQ(c->Rect.Right, 300.0f);
  EXPECT_TRUE(std::isinf(c->Rect.Bottom));
  EXPECT_EQ(c->Color.g, 0.5f);
  EXPECT_EQ(c->Color.a, 0.25f);
  EXPECT_STREQ(c->String, "héllo \"x\"\n");
  // The most negative 32-bit integer is reached from text with no overflow.
  EXPECT_EQ(c->Integer, INT32_MIN);
  EXPECT_EQ(c->Vector.x, 0.1f);
  EXPECT_EQ(c->Vector.z, -3.0f);
  EXPECT_EQ(c->Byte, 255);
  EXPECT_EQ(c->Flag, 0);  // declared true, set false
  ASSERT_EQ(c->Blob.Size, 4);
  EXPECT_EQ(c->Blob.Data[3], 0xFF);
  DestroyComponent(root);
}

TEST(ProjectText, BooleansTakeTrueFalseOrAByte) {
  // true stores 255, false stores 0, and any other number is stored as written, so 7 stays 7.
  for (auto [text, expected] : std::vector<std::pair<const char*, int>>{{"true", 255}, {"false", 0}, {"7", 7}}) {
    TJComponent* root = BuildTree(std::string("AllKinds: {Flag: ") + text + "}");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<TAllKinds*>(root)->Flag, expected) << text;
    DestroyComponent(root);
  }
}

TEST(ProjectText, ReferencesResolveByNameInEitherDirection) {
  TJComponent* root = BuildTree(R"(
AllKinds:
  Name: Root
  Ref: Later
  PropRef: Later.Vector.z
  List:
    - AllKinds: {Name: Later, Ref: Root, PropRef: Root.Float}
    - AllKinds: {PropRef: Root.Color.a}
    - AllKinds: {PropRef: Root.Rect.Bottom, Ref: ~}
)");
  ASSERT_NE(root, nullptr);
  // Root refers to Later before Later is declared, and Later refers back to Root, so names resolve
  // only once the whole text has been read.
  auto* c = static_cast<TAllKinds*>(root);
  TAllKinds* later = FirstChild(root);
  EXPECT_EQ(c->Ref, later);
  EXPECT_EQ(later->Ref, c);
  EXPECT_EQ(c->PropRef.Component, later);
  EXPECT_STREQ(c->PropRef.Property->Name, "Vector");
  // The index picks an element within the property: Vector.z is 2, Color.a and Rect.Bottom are 3,
  // and a single-value property such as Float is 0.
  EXPECT_EQ(c->PropRef.Index, 2);
  EXPECT_EQ(later->PropRef.Index, 0);
  EXPECT_EQ(static_cast<TAllKinds*>(c->List->Get(1))->PropRef.Index, 3);
  EXPECT_EQ(static_cast<TAllKinds*>(c->List->Get(2))->PropRef.Index, 3);
  // A YAML null (~) leaves the reference empty.
  EXPECT_EQ(static_cast<TAllKinds*>(c->List->Get(2))->Ref, nullptr);
  DestroyComponent(root);
}

// A variable's bare name stands for its value, as in code: Value for a
// float variable, IntValue for an integer one.
TEST(ProjectText, AVariableNameStandsForItsValue) {
  TJComponent* root = BuildTree(R"(
AllKinds:
  List:
    - AllKinds: {PropRef: Speed}
    - AllKinds: {PropRef: Score}
    - DefineVariable: {Name: Speed}
    - DefineVariable: {Name: Score, ValueKind: 1}
)");
  ASSERT_NE(root, nullptr);
  auto* list = static_cast<TAllKinds*>(root)->List;
  EXPECT_STREQ(static_cast<TAllKinds*>(list->Get(0))->PropRef.Property->Name, "Value");
  // Speed is declared after the reference and still resolves, to the DefineVariable at list index
  // 2; ValueKind 1 on Score selects IntValue instead.
  EXPECT_EQ(static_cast<TAllKinds*>(list->Get(0))->PropRef.Component, list->Get(2));
  EXPECT_STREQ(static_cast<TAllKinds*>(list->Get(1))->PropRef.Property->Name, "IntValue");
  DestroyComponent(root);
}

// `App` names the root in references as it does in code, unless a
// component carries that name.
TEST(ProjectText, AppNamesTheRootUnlessAComponentIsCalledSo) {
  TJComponent* root = BuildTree("AllKinds:\n  List:\n    - AllKinds: {Ref: App, PropRef: App.Vector.y}\n");
  ASSERT_NE(root, nullptr);
  TAllKinds* child = FirstChild(root);
  EXPECT_EQ(child->Ref, root);
  EXPECT_EQ(child->PropRef.Component, root);
  // App.Vector.y resolves against the root, with y as element 1.
  EXPECT_EQ(child->PropRef.Index, 1);
  DestroyComponent(root);
  // Once a component is named App, that name wins over the root.
  root = BuildTree("AllKinds:\n  List:\n    - AllKinds: {Name: App}\n    - AllKinds: {Ref: App}\n");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(static_cast<TAllKinds*>(static_cast<TAllKinds*>(root)->List->Get(1))->Ref, FirstChild(root));
  DestroyComponent(root);
}

TEST(ProjectText, ListsCodeAndInlineComponentsNest) {
  TJComponent* root = BuildTree(R"(
AllKinds:
  List: [LogicalGroup: {Commands: [LogicalGroup: {}]}, NineStored: {Ninth: 9}]
  Code:
    - AllKinds: {}
  Inline:
    AllKinds: {Integer: 4}
)");
  ASSERT_NE(root, nullptr);
  auto* c = static_cast<TAllKinds*>(root);
  // The flow-style list holds two components, and the nested LogicalGroup inside it keeps its own
  // one-item Commands list.
  ASSERT_EQ(c->List->Count, 2);
  EXPECT_EQ(static_cast<TLogicalGroup*>(c->List->Get(0))->Commands->Count, 1);
  EXPECT_EQ(static_cast<test::TNineStored*>(c->List->Get(1))->Ninth, 9);
  EXPECT_EQ(c->Code->Count, 1);
  ASSERT_NE(c->Inline, nullptr);
  EXPECT_EQ(static_cast<TAllKinds*>(c->Inline)->Integer, 4);
  DestroyComponent(root);
}

TEST(ProjectText, BinaryFromAFileBesideTheProject) {
  const std::string dir = test::MakeTempDir("binary-file");
  // The content contains a NUL byte, so the string is built with an explicit length of 4.
  std::ofstream(dir + "/blob.raw", std::ios::binary) << std::string("\x00\x01zz", 4);
  // The file name given here decides where blob.raw is looked for: beside dir/game.yaml.
  TJComponent* root = BuildTree("AllKinds: {Blob: {File: blob.raw}}", dir + "/game.yaml");
  ASSERT_NE(root, nullptr);
  const TJBinary& blob = static_cast<TAllKinds*>(root)->Blob;
  ASSERT_EQ(blob.Size, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(blob.Data), 4), std::string("\x00\x01zz", 4));
  DestroyComponent(root);
}

// Only the properties the text names are in the block, even when they hold
// their default: a named default is written, an unnamed one is not.
TEST(ProjectText, TheBlockHoldsExactlyTheNamedProperties) {
  test::RegisterToolTestClasses();
  Bytes named = test::BuildOrFail("AllKinds: {Flag: true, Uncloned: 5}");
  Bytes bare = test::BuildOrFail("AllKinds: {}");
  // Naming Flag and Uncloned makes the block larger even though Flag is set to its declared
  // default.
  EXPECT_GT(named.size(), bare.size());
  TPresenceMap presence;
  std::string error;
  // The presence map records, for each component read, one bit per property index telling whether
  // the block held that property.
  TJComponent* root = ReadProjectBlock(named.data(), named.size(), error, {true, &presence});
  ASSERT_NE(root, nullptr) << error;
  const std::vector<bool>& bits = presence[root];
  for (int32_t i = 0; i < static_cast<int32_t>(bits.size()); ++i) {
    const char* name = GetProperties(root).Get(i)->Name;
    // Exactly the two named properties must be marked; every other bit must be clear.
    EXPECT_EQ(bits[i], !std::strcmp(name, "Flag") || !std::strcmp(name, "Uncloned")) << name;
  }
  DestroyComponent(root);
}

// The block's own RefIds survive a dump; building without them numbers the
// referenced components afresh.
TEST(ProjectText, DumpNamesReferencedComponentsAndKeepsTheirRefIds) {
  Bytes block = test::BuildOrFail(R"(
LogicalGroup:
  Commands:
    - AllKinds: {Name: Target, RefId: 40}
    - AllKinds: {Ref: Target}
)");
  const std::string text = test::DumpOrFail(block);
  // The dump invents the name AllKinds_40 from the class and its RefId, so the reference can name
  // its target.
  EXPECT_NE(text.find("Name: AllKinds_40"), std::string::npos) << text;
  EXPECT_NE(text.find("RefId: 40"), std::string::npos) << text;
  EXPECT_NE(text.find("Ref: AllKinds_40"), std::string::npos) << text;
  // Building the dumped text restores the same bytes, including RefId 40.
  EXPECT_EQ(test::BuildOrFail(text), block);
}

// build(dump(block)) is the block, and dump(build(text)) builds to the same
// block, over texts that use every kind in its different spellings.
TEST(ProjectText, HandWrittenTextsRoundTrip) {
  const char* const texts[] = {
      "LogicalGroup: {}",
      "LogicalGroup:\n  Commands: []",
      R"(
AllKinds:
  Name: A
  Float: 1.25
  Scalar: 0.3
  Rect: [0, 1, 2, 3]
  Color: [0.1, 0.2, 0.3, 1]
  String: "line one\nline two: 'quoted' \"too\" ~ # not a comment"
  Ref: B
  Integer: 7
  PropRef: B.Color.g
  Vector: [1e-45, -0, 3.4028235e38]
  List:
    - AllKinds: {Name: B, Ref: A, String: "~", Blob: ""}
    - EightStored: {V7: -1}
  Byte: 3
  Inline: {AllKinds: {PropRef: A.Integer, Inline: ~}}
  Flag: 9
  Code: [LogicalGroup: {}]
  Blob: !!binary "AAECAwQFBgcICQ=="
  Uncloned: 0
)",
      // Every property of a particle system, with the values that are not
      // numbers kept as they are; the run-time EmitColor and EmitAngle are
      // never written.
      R"(
RenderParticles:
  Name: Sparks
  EmissionRate: .inf
  Angle: -1.5707964
  AngleSpread: .nan
  ParticleWidth: 0.25
  ParticleHeight: -.inf
  Speed: 3
  SpeedSpread: 0.5
  EmitRadius: 1e-45
  Lifetime: 2
  AlphaRate: -0.5
  Duration: 3
  Delay: 1
  OnEmit: "Sparks.EmitColor.g = random01(); Sparks.EmitAngle += 0.1;"
  Gravity: [0, -9.81, 0]
  MoveWithModel: false
)",
  };
  for (const char* text : texts) {
    Bytes block = test::BuildOrFail(text);
    const std::string dumped = test::DumpOrFail(block);
    // First check: building the dump gives back the original block; second check: the dump is
    // stable, so dumping the rebuilt block repeats the same text.
    EXPECT_EQ(test::BuildOrFail(dumped), block) << dumped;
    EXPECT_EQ(test::DumpOrFail(test::BuildOrFail(dumped)), dumped);
  }
}

// A block's strings are 8-bit; YAML holds UTF-8 text only, so the dump
// refuses instead of writing text that builds to other bytes.
TEST(ProjectText, DumpRefusesStringsYamlCannotCarry) {
  test::RegisterToolTestClasses();
  // Each string fails UTF-8 in a different way: a lone Latin-1 byte, an overlong form, a surrogate
  // and a noncharacter.
  for (const char* text : {"caf\xe9", "\xc0\xaf overlong", "\xed\xa0\x80 surrogate", "\xef\xb7\x90 noncharacter"}) {
    auto* c = test::MakeAs<TAllKinds>(test::AllKindsId);
    c->String = text;
    // The block is written straight from a component rather than from text, so it carries the
    // string set just above.
    Bytes block = WriteProjectBlock(c);
    DestroyComponent(c);
    std::string dumped, error;
    EXPECT_FALSE(DumpProjectBlock(block.data(), block.size(), dumped, error)) << text;
    // The error names the class and the property, so the bad value can be found.
    EXPECT_NE(error.find("AllKinds.String holds a string that is not UTF-8"), std::string::npos) << error;
  }
}

TEST(ProjectText, DumpOfADamagedBlockReportsTheReader) {
  test::RegisterToolTestClasses();
  Bytes block = test::BuildOrFail("AllKinds: {Integer: 5}");
  // The first byte of the block holds the root's class id.
  block[0] = 97;  // a reserved class id
  std::string text, error;
  EXPECT_FALSE(DumpProjectBlock(block.data(), block.size(), text, error));
  // The whole error is the reader's message; the dump adds nothing to it.
  EXPECT_EQ(error, "project block is damaged: unknown class id 97");
}

}  // namespace
}  // namespace vanu
