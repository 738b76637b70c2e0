/*
 * Tests reading and writing project blocks by building blocks byte by byte and checking the
 * component trees that come back. Block lays out a main stream, then kind streams, then a 15-entry
 * size table and the block's own length. Read registers the test components and passes the block
 * to ReadProjectBlock. In the main stream each component is a class id followed by presence bits,
 * least significant bit first, one per stored descriptor. Lists are counts in the main stream, and
 * the values come from the kind streams. The writer tests check that WriteProjectBlock reproduces
 * the same bytes after a read.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/command.h"
#include "core/reader.h"
#include "core/registry.h"
#include "core/writer.h"
#include "support/test_components.h"

namespace vanu {
namespace {

using Bytes = std::vector<uint8_t>;
using test::AllKindsId;
using test::TAllKinds;

// Assembles a block from a main stream and kind streams.
Bytes Block(const Bytes& main, const std::vector<std::pair<int, Bytes>>& kinds) {
  // Kind streams follow the main stream in the order listed, not sorted by kind, so callers list
  // them by ascending kind.
  Bytes block = main;
  // One little-endian int32 per kind index 0 to 14; kinds not listed keep size 0.
  int32_t sizes[15] = {};
  for (const auto& [kind, bytes] : kinds) {
    sizes[kind] = static_cast<int32_t>(bytes.size());
    block.insert(block.end(), bytes.begin(), bytes.end());
  }
  auto append = [&](int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    block.insert(block.end(), b, b + 4);
  };
  for (int32_t s : sizes) append(s);
  // The last word counts every byte before it, table included. For WorkedExample that is 5 + 4 +
  // 60 = 69, making 73 bytes in all.
  append(static_cast<int32_t>(block.size()));
  return block;
}

TJComponent* Read(const Bytes& block, std::string* error = nullptr, const TReadOptions& options = {}) {
  // Registration runs on every read, so a test can start with Read without setting anything up.
  test::RegisterTestComponents();
  std::string message;
  TJComponent* root = ReadProjectBlock(block.data(), block.size(), message, options);
  if (error) *error = message;
  return root;
}

// Class 0 with presence 0x03 and a list count of 1, followed by a class-0 child with no bits set.
// The single integer, 7, is the root's RefId.
const Bytes WorkedExample = Block({0x00, 0x03, 0x01, 0x00, 0x00}, {{6, {7, 0, 0, 0}}});

TEST(Reader, WorkedExampleReadsAndWritesBack) {
  // Byte 69 is the low byte of the trailing length, which is 69 (0x45).
  ASSERT_EQ(WorkedExample.size(), 73u);
  EXPECT_EQ(WorkedExample[69], 0x45);
  TJComponent* root = Read(WorkedExample);
  ASSERT_NE(root, nullptr);
  // Without options the RefId reads back as 0. It stays 7 only when the first option is set.
  auto* group = static_cast<TLogicalGroup*>(root);
  EXPECT_EQ(group->RefId, 0);
  ASSERT_EQ(group->Commands->Count, 1);
  EXPECT_EQ(GetInfoByClass(group->Commands->Get(0))->ClassId, 0);
  EXPECT_TRUE(group->Changed);
  DestroyComponent(root);

  TPresenceMap presence;
  root = Read(WorkedExample, nullptr, {true, &presence});
  EXPECT_EQ(root->RefId, 7);
  // With the presence map the writer reproduces the original bytes exactly.
  EXPECT_EQ(WriteProjectBlock(root, &presence), WorkedExample);
  DestroyComponent(root);
}

TEST(Reader, CountEncoding) {
  // Counts below 255 take one byte. From 255 up they take 0xFF and a 16-bit little-endian value,
  // so 300 (0x012C) becomes FF 2C 01.
  for (auto [count, bytes] : std::vector<std::pair<int32_t, Bytes>>{
           {254, {0xFE}}, {255, {0xFF, 0xFF, 0x00}}, {300, {0xFF, 0x2C, 0x01}}, {0, {0x00}}}) {
    Bytes out;
    WriteCount(out, count);
    EXPECT_EQ(out, bytes) << count;
  }
}

TEST(Reader, PresenceBitsTakeOneByteForEightAndTwoForNine) {
  // Eight stored descriptors, the last present; nine, the ninth present.
  TJComponent* eight = Read(Block({test::EightStoredId, 0x80}, {{6, {5, 0, 0, 0}}}));
  ASSERT_NE(eight, nullptr);
  EXPECT_EQ(static_cast<test::TEightStored*>(eight)->Values[6], 5);
  // The second presence byte is needed once there are nine bits, and its 0x01 is the ninth.
  TJComponent* nine = Read(Block({test::NineStoredId, 0x00, 0x01}, {{6, {9, 0, 0, 0}}}));
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(static_cast<test::TNineStored*>(nine)->Ninth, 9);
  DestroyComponent(eight);
  DestroyComponent(nine);
}

// AllKinds presence bits: RefId(0) Float(1) Scalar(2) Rect(3) Color(4) String(5)
// Ref(6) Integer(7) | PropRef(8) Vector(9) List(10) Byte(11) Inline(12) Flag(13)
// Code(14) Blob(15) | Uncloned(16) Group(17).
TEST(Reader, ScalarAndColourBytes) {
  // Bits 0x14 are Scalar (2) and Color (4). The scalar byte 0xFF reads as 1.0, and a colour byte
  // of 0x80 reads as 128/255.
  TJComponent* c = Read(Block({AllKindsId, 0x14, 0x00, 0x00}, {{1, {0xFF}}, {3, {0x80, 0x80, 0x80, 0xFF}}}));
  ASSERT_NE(c, nullptr);
  auto* all = static_cast<TAllKinds*>(c);
  EXPECT_EQ(all->Scalar, 1.0f);
  EXPECT_EQ(all->Color.r, 128 / 255.0f);
  EXPECT_EQ(all->Color.b, 128 / 255.0f);
  EXPECT_EQ(all->Color.a, 1.0f);
  DestroyComponent(c);
}

// A root whose list holds: a user referring to id 5 (before its carrier), the
// carrier with RefId 5, and a second user referring to it after.
TEST(Reader, ReferencesResolveBeforeAndAfterTheirTarget) {
  // Root bits 0x00 0x04 set bit 10 (List). The children have 0x40 and 0x01 (Ref and PropRef), 0x01
  // (RefId) and 0x40 (Ref).
  Bytes main = {AllKindsId, 0x00, 0x04, 0x00, 3,       // root: List present, 3 children
                AllKindsId, 0x40, 0x01, 0x00,          // Ref + PropRef
                AllKindsId, 0x01, 0x00, 0x00,          // RefId
                AllKindsId, 0x40, 0x00, 0x00};         // Ref
  Bytes ints = {5, 0, 0, 0};
  Bytes refs = {5, 0, 0, 0, 5, 0, 0, 0};
  Bytes propRefs = {5, 0, 0, 0, 9, 2};  // property 9 (Vector), element 2
  // Kind 5 holds references, kind 6 integers and kind 7 property references.
  TJComponent* root = Read(Block(main, {{5, refs}, {6, ints}, {7, propRefs}}));
  ASSERT_NE(root, nullptr);
  auto* list = static_cast<TAllKinds*>(root)->List;
  auto* before = static_cast<TAllKinds*>(list->Get(0));
  auto* carrier = list->Get(1);
  auto* after = static_cast<TAllKinds*>(list->Get(2));
  EXPECT_EQ(before->Ref, carrier);
  EXPECT_EQ(after->Ref, carrier);
  EXPECT_EQ(before->PropRef.Component, carrier);
  EXPECT_STREQ(before->PropRef.Property->Name, "Vector");
  EXPECT_EQ(before->PropRef.Index, 2);
  // Without the first option the RefId read from the stream is not kept.
  EXPECT_EQ(carrier->RefId, 0);
  DestroyComponent(root);
}

TEST(Reader, PropertyReferenceToNoneStillConsumesItsBytes) {
  // Two property references: the first names id 0, the second an absent id.
  Bytes main = {AllKindsId, 0x00, 0x04, 0x00, 2, AllKindsId, 0x00, 0x01, 0x00, AllKindsId, 0x00, 0x01, 0x00};
  // The first entry is id 0, property 300 (the three-byte count FF 2C 01) and element 3. The
  // second is id 9, which no component carries, with property 1 and element 0. That makes 8 + 6 =
  // 14 bytes, all of which must be consumed for the block to read.
  Bytes propRefs = {0, 0, 0, 0, 0xFF, 0x2C, 0x01, 3, 9, 0, 0, 0, 1, 0};
  TJComponent* root = Read(Block(main, {{7, propRefs}}));
  ASSERT_NE(root, nullptr);
  auto* first = static_cast<TAllKinds*>(static_cast<TAllKinds*>(root)->List->Get(0));
  auto* second = static_cast<TAllKinds*>(static_cast<TAllKinds*>(root)->List->Get(1));
  EXPECT_EQ(first->PropRef.Component, nullptr);
  EXPECT_EQ(first->PropRef.Property, nullptr);
  EXPECT_EQ(second->PropRef.Component, nullptr);
  DestroyComponent(root);
}

TEST(Reader, DamagedBlocksAreReportedNotFollowed) {
  struct Case {
    const char* name;
    Bytes block;
    const char* message;
  };
  Bytes good = WorkedExample;
  Bytes badTable = WorkedExample;
  // The size table starts at 5 + 4, and kind 6's slot is 6 * 4 bytes further on.
  badTable[5 + 4 + 6 * 4] = 0x7F;  // kind-6 size far beyond the block
  // Each case must fail as a whole, returning no root and a message that carries the common
  // prefix.
  std::vector<Case> cases = {
      {"empty", {}, "shorter than its kind-size table"},
      {"cut short", Bytes(good.begin(), good.begin() + 40), "shorter than its kind-size table"},
      {"kind size beyond block", badTable, "integer stream does not fit"},
      {"unknown class", Block({99, 0x00}, {}), "unknown class id 99"},
      {"reserved class", Block({70, 0x00}, {}), "unknown class id 70"},
      {"count beyond data", Block({0x00, 0x02, 0xFF, 0xFF, 0xFF}, {}), "list count beyond the data"},
      {"missing kind stream", Block({0x00, 0x01}, {}), "no integer stream"},
      {"value beyond stream", Block({0x00, 0x01}, {{6, {1, 2}}}), "truncated integer"},
      {"missing presence bits", Block({0x00}, {}), "truncated presence bits"},
      {"string without terminator", Block({AllKindsId, 0x20, 0x00, 0x00}, {{4, {'a', 'b'}}}), "terminator"},
      {"blob longer than stream", Block({AllKindsId, 0x00, 0x80, 0x00}, {{14, {10, 0, 0, 0, 1}}}), "binary"},
      {"reference to a class the property cannot hold",
       Block({AllKindsId, 0x01, 0x00, 0x02}, {{5, {1, 0, 0, 0}}, {6, {1, 0, 0, 0}}}),
       "property Group cannot hold a component of class AllKinds"},
      {"element beyond property",
       Block({AllKindsId, 0x01, 0x01, 0x00}, {{6, {1, 0, 0, 0}}, {7, {1, 0, 0, 0, 9, 3}}}),
       "element 3 of Vector, which has 3 elements"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Read(c.block, &error), nullptr) << c.name;
    // rfind at position 0 tests that the error begins with the prefix.
    EXPECT_EQ(error.rfind("project block is damaged: ", 0), 0u) << c.name << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Reader, DeepNestingIsRejected) {
  Bytes main;
  // Each level is class 0 with bit 1 set and a count of 1. The final {0x00, 0x00} is a leaf with
  // no bits.
  for (int i = 0; i < MaxComponentDepth + 1; ++i) main.insert(main.end(), {0x00, 0x02, 0x01});
  main.insert(main.end(), {0x00, 0x00});
  std::string error;
  EXPECT_EQ(Read(Block(main, {}), &error), nullptr);
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(AppendedPayload, FoundOnlyWithTheMagicAndAFittingLength) {
  Bytes image = {'E', 'L', 'F', '!'};
  image.insert(image.end(), WorkedExample.begin(), WorkedExample.end());
  // The tail is the magic. The payload's own trailing length sits just before it and tells where
  // the payload starts.
  image.insert(image.end(), {0x04, 0x03, 0x02, 0x01});
  size_t offset = 0, size = 0;
  ASSERT_TRUE(FindAppendedPayload(image, offset, size));
  // The payload runs 69 + 4 bytes back from the magic: 81 - 4 - 73 = 4.
  EXPECT_EQ(offset, 4u);
  EXPECT_EQ(size, WorkedExample.size());

  Bytes wrongMagic = image;
  wrongMagic.back() = 0x02;
  EXPECT_FALSE(FindAppendedPayload(wrongMagic, offset, size));
  Bytes tooLong = image;
  tooLong[tooLong.size() - 8] = 0xFF;  // N larger than the image
  EXPECT_FALSE(FindAppendedPayload(tooLong, offset, size));
  // The magic with nothing before it has no length to read.
  EXPECT_FALSE(FindAppendedPayload(Bytes{0x04, 0x03, 0x02, 0x01}, offset, size));
}

// Builds every kind in a small tree, writes it, reads it back and writes again.
TEST(Writer, EveryKindRoundTrips) {
  test::RegisterTestComponents();
  auto* root = test::MakeAs<TAllKinds>(AllKindsId);
  auto* child = test::MakeAs<TAllKinds>(AllKindsId, root->List);
  auto* code = test::MakeAs<TAllKinds>(AllKindsId, root->Code);
  root->Float = -1.5f;
  root->Scalar = 0.5f;
  root->Rect = {1, 2, 3, 4};
  root->Color = {0, 0.25f, 0.5f, 1};
  root->String = "hello";
  // The root's Ref points into its own Code list, and the child's Ref points back up to the root.
  // References must resolve in both directions.
  root->Ref = code;
  root->Integer = -7;
  root->PropRef = {child, const_cast<TJProperty*>(test::PropertyNamed(child, "Color")), 3};
  root->Vector = {1, 2, 3};
  root->Byte = 200;
  root->Inline = test::Make(test::NineStoredId);
  root->Flag = 0;
  // The Blob takes its bytes from malloc.
  root->Blob = {4, static_cast<uint8_t*>(std::malloc(4))};
  std::memcpy(root->Blob.Data, "\x01\x02\x03\x04", 4);
  child->Ref = root;

  Bytes first = WriteProjectBlock(root);
  TPresenceMap presence;
  TJComponent* read = Read(first, nullptr, {true, &presence});
  ASSERT_NE(read, nullptr);
  auto* back = static_cast<TAllKinds*>(read);
  EXPECT_EQ(back->Float, -1.5f);
  // A scalar is stored as one byte, so 0.5 comes back as 128/255 rather than 0.5.
  EXPECT_EQ(back->Scalar, 128 / 255.0f);
  EXPECT_STREQ(back->String, "hello");
  EXPECT_EQ(back->Ref, back->Code->Get(0));
  EXPECT_EQ(static_cast<TAllKinds*>(back->List->Get(0))->Ref, back);
  EXPECT_EQ(back->PropRef.Component, back->List->Get(0));
  EXPECT_EQ(back->Flag, 0);
  EXPECT_EQ(back->Blob.Size, 4);
  EXPECT_EQ(WriteProjectBlock(read, &presence), first);
  // Writing without the presence map gives the same bytes here too.
  EXPECT_EQ(WriteProjectBlock(read), first);
  DestroyComponent(read);
  DestroyComponent(root);
}

}  // namespace
}  // namespace vanu

namespace vanu {
namespace {

TEST(Writer, AListTooLongToCountGivesNoBlock) {
  test::RegisterTestComponents();
  auto* group = test::MakeAs<TLogicalGroup>(0);
  // The loop adds MaxListCount + 1 commands, one more than a count may hold.
  for (int32_t i = 0; i <= MaxListCount; ++i) test::Make(0, group->Commands);
  EXPECT_TRUE(WriteProjectBlock(group).empty());
  DestroyComponent(group->Commands->Last());  // now exactly MaxListCount
  EXPECT_FALSE(WriteProjectBlock(group).empty());
  DestroyComponent(group);
}

}  // namespace
}  // namespace vanu
