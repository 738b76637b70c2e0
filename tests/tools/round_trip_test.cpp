// build(dump(block)) == block over generated trees that use every property
// kind, over the example projects and over the format reference's example.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/registry.h"
#include "core/writer.h"
#include "support/test_components.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

using test::Bytes;

// Strings that YAML would otherwise read as something else, or that need
// quoting or escapes.
const char* const AwkwardStrings[] = {
    "a", "~", "null", "true", "123", "-1.5", " leading", "trailing ", "tab\there", "new\nline",
    "quote\"s", "back\\slash", "# hash", "colon: here", "[bracket", "{brace", "'single'", "- dash",
    "*star", "&anchor", "!bang", "%percent", "@at", "`tick", "\x01\x1f control", "\x7f",
    "é ü 中文 🎮", "---", "...", "a\r\nb"};

// Random trees of the test classes: each stored property present or not at
// random, with random values where present; references point anywhere in the
// tree.
class TTreeGenerator {
 public:
  explicit TTreeGenerator(uint32_t seed) : Random(seed) {}

  TJComponent* Generate() {
    TJComponent* root = Make(nullptr, 0);
    for (const auto& [c, p] : References) SetReference(c, p);
    return root;
  }

  TPresenceMap Presence;

 private:
  std::mt19937 Random;
  std::vector<TJComponent*> All;
  std::vector<std::pair<TJComponent*, const TJProperty*>> References;

  uint32_t Below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(Random); }
  bool Coin() { return Below(2) == 0; }
  float AnyFloat() {  // any bit pattern but NaN: denormals, -0 and infinities included
    for (;;) {
      uint32_t bits = static_cast<uint32_t>(Random());
      float f;
      std::memcpy(&f, &bits, 4);
      if (!std::isnan(f)) return f;
    }
  }
  float AnyByteFraction() { return static_cast<float>(Below(256)) / 255.0f; }

  TJComponent* Make(TJComponentList* owner, int depth) {
    static const int classes[] = {test::AllKindsId, test::AllKindsId, 0, test::NineStoredId};
    TJComponent* c = CreateComponent(*GetInfoById(classes[Below(4)]), owner);
    All.push_back(c);
    TJPropertyList& props = GetProperties(c);
    std::vector<bool>& presence = Presence[c];
    presence.assign(props.Count, false);
    for (int32_t i = 1; i < props.Count; ++i) {  // RefId is the writer's business
      const TJProperty* p = props.Get(i);
      // A block holds no empty inline component: present means one is there.
      if (p->NotStored || !Coin() || (p->Kind == pkInlineComponent && depth >= 3)) continue;
      presence[i] = true;
      SetRandom(c, p, depth);
    }
    return c;
  }

  void SetRandom(TJComponent* c, const TJProperty* p, int depth) {
    TJPropertyValue v;
    switch (p->Kind) {
      case pkFloat: v.Float = AnyFloat(); break;
      case pkScalar: v.Float = AnyByteFraction(); break;
      case pkRectF: v.Rect = {AnyFloat(), AnyFloat(), AnyFloat(), AnyFloat()}; break;
      case pkColorF: v.Color = {AnyByteFraction(), AnyByteFraction(), AnyByteFraction(), AnyByteFraction()}; break;
      case pkString: v.String = AwkwardStrings[Below(std::size(AwkwardStrings))]; break;
      case pkInteger: v.Integer = static_cast<int32_t>(Random()); break;
      case pkVector3F: v.Vector = {AnyFloat(), AnyFloat(), AnyFloat()}; break;
      case pkByte: case pkBoolean: v.Byte = static_cast<uint8_t>(Below(256)); break;
      case pkComponentRef: case pkPropertyRef:
        References.push_back({c, p});
        return;
      case pkComponentList: case pkExpressionCode: {
        auto* list = *static_cast<TJComponentList**>(PropertyAddress(c, p));
        for (uint32_t n = depth < 3 ? Below(4) : 0; n > 0; --n) Make(list, depth + 1);
        return;
      }
      case pkInlineComponent:
        v.Component = Make(nullptr, depth + 1);
        break;
      case pkBinary:
        v.Binary.Size = static_cast<int32_t>(Below(24));
        v.Binary.Data = v.Binary.Size ? static_cast<uint8_t*>(std::malloc(v.Binary.Size)) : nullptr;
        for (int32_t i = 0; i < v.Binary.Size; ++i) v.Binary.Data[i] = static_cast<uint8_t>(Below(256));
        break;
    }
    SetProperty(c, p, v);
  }

  void SetReference(TJComponent* c, const TJProperty* p) {
    TJPropertyValue v;
    TJComponent* target = Below(5) ? All[Below(static_cast<uint32_t>(All.size()))] : nullptr;
    if (p->Kind == pkComponentRef) {
      v.Component = target && (!p->CanHold || p->CanHold(target)) ? target : nullptr;
    } else if (target) {
      TJPropertyList& props = GetProperties(target);
      TJProperty* property = props.Get(static_cast<int32_t>(Below(props.Count)));
      int32_t elements = std::max(1, PropertyElementCount(property->Kind));
      v.PropertyRef = {target, property, static_cast<int32_t>(Below(elements))};
    }
    SetProperty(c, p, v);
  }
};

TEST(RoundTrip, GeneratedTreesOfEveryKind) {
  test::RegisterToolTestClasses();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    TTreeGenerator generator(seed);
    TJComponent* root = generator.Generate();
    const Bytes block = WriteProjectBlock(root, &generator.Presence);
    DestroyComponent(root);
    const std::string text = test::DumpOrFail(block);
    EXPECT_EQ(test::BuildOrFail(text), block) << "seed " << seed << "\n" << text;
    if (HasFailure()) return;
  }
}

// Blocks written some other way (the build's example blocks) come back
// byte for byte; example texts build, dump and build to the same block.
TEST(RoundTrip, ExampleProjects) {
  namespace fs = std::filesystem;
  int checked = 0;
  for (const char* root : {VANU_SOURCE_DIR "/examples", VANU_BINARY_DIR "/examples"}) {
    if (!fs::is_directory(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const fs::path& path = entry.path();
      if (path.extension() == ".yaml") {
        const Bytes block = test::BuildOrFail(test::ReadTextFile(path.string()), path.string());
        EXPECT_EQ(test::BuildOrFail(test::DumpOrFail(block)), block) << path;
      } else if (path.extension() == ".dat") {
        const std::string bytes = test::ReadTextFile(path.string());
        const Bytes block(bytes.begin(), bytes.end());
        EXPECT_EQ(test::BuildOrFail(test::DumpOrFail(block)), block) << path;
      } else {
        continue;
      }
      ++checked;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no example projects in the source or build tree";
}

// Every whole project the format reference shows (the complete example,
// the drawing example) builds and round-trips.
TEST(RoundTrip, FormatReferenceExamples) {
  const std::string doc = test::ReadTextFile(VANU_SOURCE_DIR "/docs/project-format.md");
  const std::string open = "```yaml\nApplication:";
  int checked = 0;
  for (size_t start = doc.find(open); start != std::string::npos; start = doc.find(open, start + 1)) {
    const size_t end = doc.find("```", start + 8);
    const std::string text = doc.substr(start + 8, end - start - 8);
    const Bytes block = test::BuildOrFail(text, "project-format.md");
    EXPECT_EQ(test::BuildOrFail(test::DumpOrFail(block)), block) << text;
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
}  // namespace vanu
