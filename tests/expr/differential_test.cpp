// The machine against the reference machine (expr/reference_machine.h) on
// generated programs shaped like compiled code, on random instruction lists
// that pass the check, and on the code of the example projects.
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "core/reader.h"
#include "expr/dump_code.h"
#include "expr/differential.h"
#include "expr/expr_fixture.h"
#include "runtime/init_subsystems.h"

namespace vanu::test {
namespace {

// Each element adds one instruction, so that jump offsets are lengths.
using TCode = std::vector<std::function<void(TCodeBuilder&)>>;

TCode operator+(TCode a, const TCode& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class Differential : public ExprTest {
 protected:
  Differential() {
    K = Make<TAllKinds>(AllKindsId);
    V = Variable();
    for (uint8_t dimensions = 0; dimensions < 3; ++dimensions) {
      auto* a = Make<TDefineArray>(86);
      a->Dimensions = dimensions;
      a->Extent1 = 4;
      a->Extent2 = dimensions ? 3 : 0;
      a->Extent3 = dimensions == 2 ? 2 : 0;
      Arrays.push_back(a);
    }
    K->Float = 1.5f;
    K->Integer = -7;
    K->Byte = 200;
    K->Vector = {0.25f, -3, std::numeric_limits<float>::quiet_NaN()};
  }

  // Runs the list twice (the second time from its cached form, on what the
  // first left in the cells) on both machines; returns the runs compared.
  int ExpectAgreement(TJComponentList* list, const std::string& what) {
    int compared = 0;
    for (int run = 0; run < 2; ++run) {
      bool ran = false;
      const std::string fault = RunBoth(list, ran);
      EXPECT_EQ(fault, "") << what << ", run " << run << ":\n" << DumpCode(list);
      if (!fault.empty()) return compared;
      compared += ran;
    }
    return compared;
  }

  TAllKinds* K = nullptr;
  TDefineVariable* V = nullptr;
  std::vector<TDefineArray*> Arrays;
};

// Programs in the shapes the expression compiler makes: one frame, locals
// stored before they are read, statements, if/else, counted loops, and
// conditional values in the middle of expressions.
class TProgramMaker {
 public:
  TProgramMaker(uint32_t seed, TAllKinds* k, TDefineVariable* v, const std::vector<TDefineArray*>& arrays)
      : Rng(seed), K(k), V(v), Arrays(arrays) {}

  TCode Program() {
    TCode code{[](TCodeBuilder& c) { c.Frame(LocalCount); }};
    for (int32_t i = 0; i < ValueLocals; ++i) code = code + Leaf() + One([i](TCodeBuilder& c) { c.Store(i); });
    const TJPropertyRef target = AnyWord();
    code = code + One([target](TCodeBuilder& c) { c.Ptr(target); }) + One([](TCodeBuilder& c) { c.Store(AddressLocal); });
    const int statements = 1 + Pick(6);
    for (int i = 0; i < statements; ++i) code = code + Statement(2);
    if (Pick(2)) return code + One([](TCodeBuilder& c) { c.Return(true, false); });
    return code + Expression(3) + One([](TCodeBuilder& c) { c.EndValue(); });  // the last instructions
  }

 private:
  // Locals 0..3 hold values, 4..6 count loops (one per nesting level), 7
  // holds an address.
  static constexpr int32_t ValueLocals = 4, CounterLocal = 4, AddressLocal = 7, LocalCount = 8;

  int Pick(int n) { return static_cast<int>(Rng() % uint32_t(n)); }
  static TCode One(std::function<void(TCodeBuilder&)> f) { return {std::move(f)}; }

  TJPropertyRef AnyWord() {
    switch (Pick(6)) {
      case 0: return RefTo(K, "Float");
      case 1: return RefTo(K, "Integer");
      case 2: return RefTo(K, "Vector", Pick(3));
      case 3: return RefTo(K, "Color", Pick(4));
      case 4: return RefTo(V, "Value");
      default: return RefTo(V, "IntValue");
    }
  }
  TJPropertyRef AnyByte() { return Pick(2) ? RefTo(K, "Byte") : RefTo(K, "Flag"); }

  TCode Leaf() {
    static const float floats[] = {0.0f, -0.0f, 1.5f, -2.75f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                                   std::numeric_limits<float>::infinity(), 3.0f};
    static const int32_t ints[] = {0, 1, -1, 2, 7, INT32_MIN, INT32_MAX, 3};
    switch (Pick(7)) {
      case 0: {
        const float f = floats[Pick(8)];
        return One([f](TCodeBuilder& c) { c.Float(f); });
      }
      case 1: {
        const int32_t i = ints[Pick(8)];
        return One([i](TCodeBuilder& c) { c.Int(i); });
      }
      case 2:
      case 3: {
        const int32_t local = Pick(10) ? Pick(ValueLocals) : -1 - Pick(2);  // the saved base, the stop marker
        return One([local](TCodeBuilder& c) { c.Load(local); });
      }
      case 4: {
        const TJPropertyRef ref = AnyByte();
        return One([ref](TCodeBuilder& c) { c.Value(ref); });
      }
      default: {
        const TJPropertyRef ref = AnyWord();
        return One([ref](TCodeBuilder& c) { c.Value(ref); });
      }
    }
  }

  // Index expressions: mostly small numbers, so that cells inside the
  // block are read and written too.
  TCode Indices(TDefineArray* a) {
    TCode code;
    for (int32_t i = 0; i < ArrayIndexCount(a->Dimensions); ++i) {
      const int32_t index = Pick(4) - (Pick(8) == 0 ? 2 : 0);
      code = code + (Pick(3) ? One([index](TCodeBuilder& c) { c.Int(index); }) : Expression(0));
    }
    return code;
  }

  // a, b, the jump to `otherwise` when the condition holds, `then`, the
  // jump over `otherwise`, `otherwise`.
  TCode IfElse(const TCode& a, const TCode& b, const TCode& then, const TCode& otherwise) {
    const uint8_t condition = static_cast<uint8_t>(1 + Pick(8));
    const bool integer = Pick(2);
    const int32_t skipThen = static_cast<int32_t>(then.size()) + 1, skipElse = static_cast<int32_t>(otherwise.size());
    return a + b + One([=](TCodeBuilder& c) { c.Jump(condition, skipThen, integer); }) + then +
           One([=](TCodeBuilder& c) { c.Jump(0, skipElse); }) + otherwise;
  }

  TCode Expression(int depth) {
    if (depth <= 0) return Leaf();
    switch (Pick(8)) {
      case 0:
      case 1:
      case 2: {
        const uint8_t operation = static_cast<uint8_t>(Pick(6));
        const bool integer = Pick(2);
        return Expression(depth - 1) + Expression(depth - 1) +
               One([=](TCodeBuilder& c) { integer ? c.OpI(operation) : c.OpF(operation); });
      }
      case 3: {
        const uint8_t conversion = Pick(5) ? static_cast<uint8_t>(Pick(2)) : 7;
        return Expression(depth - 1) + One([=](TCodeBuilder& c) { c.Convert(conversion); });
      }
      case 4: {
        static const uint8_t functions[] = {0, 1, 3, 4, 5, 9, 12, 13, 14, 17, 18, 20, 40};
        const uint8_t function = functions[Pick(13)];
        TCode code;
        for (int32_t i = 0; i < BuiltinFunctions[BuiltinRow(function)].ArgCount; ++i) code = code + Expression(depth - 1);
        return code + One([=](TCodeBuilder& c) { c.Call(function); });
      }
      case 5: {
        TDefineArray* a = Arrays[Pick(3)];
        return Indices(a) + One([a](TCodeBuilder& c) { c.ArrayRead(a); });
      }
      case 6:
        return IfElse(Expression(depth - 1), Expression(depth - 1), Expression(depth - 1), Expression(depth - 1));
      default:
        return Leaf();
    }
  }

  TCode Statement(int depth) {
    switch (Pick(depth > 0 ? 8 : 5)) {
      case 0: {
        const int32_t local = Pick(ValueLocals);
        return Expression(3) + One([local](TCodeBuilder& c) { c.Store(local); });
      }
      case 1: {
        const TJPropertyRef ref = AnyWord();
        const bool oneByte = Pick(4) == 0;
        return One([ref](TCodeBuilder& c) { c.Ptr(ref); }) + Expression(3) +
               One([oneByte](TCodeBuilder& c) { oneByte ? c.Assign1() : c.Assign4(); });
      }
      case 2: {
        const TJPropertyRef ref = AnyByte();
        return One([ref](TCodeBuilder& c) { c.Ptr(ref); }) + Expression(2) + One([](TCodeBuilder& c) { c.Assign1(); });
      }
      case 3: {
        TDefineArray* a = Arrays[Pick(3)];
        return Indices(a) + One([a](TCodeBuilder& c) { c.ArrayWrite(a); }) + Expression(2) +
               One([](TCodeBuilder& c) { c.Assign4(); });
      }
      case 4:
        return One([](TCodeBuilder& c) { c.Load(AddressLocal); }) + Expression(2) +
               One([](TCodeBuilder& c) { c.Assign4(); });
      case 5:
      case 6:
        return IfElse(Expression(2), Expression(2), Block(depth - 1), Block(depth - 1));
      default:
        return Loop(depth - 1);
    }
  }

  TCode Block(int depth) {
    TCode code;
    for (int i = Pick(3); i > 0; --i) code = code + Statement(depth);
    return code;
  }

  // for (k = 0; k < n; k++) body, on the counter of its nesting level.
  TCode Loop(int depth) {
    const int32_t counter = CounterLocal + 2 - depth, passes = Pick(4);
    const TCode body = Block(depth);
    const int32_t size = static_cast<int32_t>(body.size());
    return TCode{[](TCodeBuilder& c) { c.Int(0); }, [=](TCodeBuilder& c) { c.Store(counter); },
                 [=](TCodeBuilder& c) { c.Load(counter); }, [=](TCodeBuilder& c) { c.Int(passes); },
                 [=](TCodeBuilder& c) { c.Jump(4, size + 5, true); }} +
           body +
           TCode{[=](TCodeBuilder& c) { c.Load(counter); }, [](TCodeBuilder& c) { c.Int(1); },
                 [](TCodeBuilder& c) { c.OpI(0); }, [=](TCodeBuilder& c) { c.Store(counter); },
                 [=](TCodeBuilder& c) { c.Jump(0, -(size + 8)); }};
  }

  std::mt19937 Rng;
  TAllKinds* K;
  TDefineVariable* V;
  const std::vector<TDefineArray*>& Arrays;
};

TEST_F(Differential, ProgramsShapedLikeCompiledCode) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    auto* holder = Make<TJExpression>(64);
    TCodeBuilder builder(holder->Code);
    for (const auto& add : TProgramMaker(seed, K, V, Arrays).Program()) add(builder);
    ASSERT_EQ(ExpectAgreement(holder->Code, "program " + std::to_string(seed)), 2);
  }
}

// The same programs in a component that is then cloned, naming components
// inside it (an all-kinds component, the arrays) and outside (V): each copy
// takes its source's steps with its own addresses, and must act on its own
// storage exactly as the reference does with the copy's instructions. A
// copy of a copy that has not run yet takes the same steps; a copy whose
// instructions no longer decode like its source's (a constant written
// without marking the list) is compiled afresh.
TEST_F(Differential, ProgramsInClonedComponents) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    auto* root = Make<TAllKinds>(AllKindsId);
    auto* k = MakeAs<TAllKinds>(AllKindsId, root->List);
    k->Float = 2.5f;
    k->Integer = 3;
    std::vector<TDefineArray*> arrays;
    for (TDefineArray* a : Arrays) {
      arrays.push_back(MakeAs<TDefineArray>(86, root->List));
      arrays.back()->Dimensions = a->Dimensions;
      arrays.back()->Extent1 = a->Extent1;
      arrays.back()->Extent2 = a->Extent2;
      arrays.back()->Extent3 = a->Extent3;
      arrays.back()->Persistent = seed % 4 == 0;
    }
    TCodeBuilder builder(root->Code);
    for (const auto& add : TProgramMaker(seed, k, V, arrays).Program()) add(builder);
    const std::string what = "program " + std::to_string(seed);
    ASSERT_EQ(ExpectAgreement(root->Code, what), 2);
    auto* copy = static_cast<TAllKinds*>(Clone(root));
    Owned.push_back(copy);
    auto* copyOfCopy = static_cast<TAllKinds*>(Clone(copy));
    Owned.push_back(copyOfCopy);
    ASSERT_EQ(ExpectAgreement(copyOfCopy->Code, what + ", copy of a copy"), 2);
    ASSERT_EQ(ExpectAgreement(copy->Code, what + ", copy"), 2);
    if (auto* constant = dynamic_cast<TExpConstantInt*>(root->Code->Get(1))) {
      constant->Constant ^= 1;  // not marked: the original keeps its form, the copy decodes the new value
      auto* changed = static_cast<TAllKinds*>(Clone(root));
      Owned.push_back(changed);
      ASSERT_EQ(ExpectAgreement(changed->Code, what + ", copy of changed code"), 2);
    }
  }
}

// Short lists of any instructions, kept when they pass the check and jump
// only forwards (so they end): the odd cases compiled code never makes,
// such as unknown operations, arguments dropped by a return, or locals below
// the frame.
TEST_F(Differential, RandomListsThatPassTheCheck) {
  std::mt19937 rng(11);
  auto pick = [&](int n) { return static_cast<int>(rng() % uint32_t(n)); };
  int sound = 0, compared = 0;
  for (int attempt = 0; attempt < 200000 && sound < 300; ++attempt) {
    auto* holder = MakeAs<TJExpression>(64);
    TCodeBuilder c(holder->Code);
    const int length = 2 + pick(10);
    for (int i = 0; i + 1 < length; ++i) {
      switch (pick(14)) {
        case 0: c.Float(pick(2) ? 2.5f : -0.0f); break;
        case 1: c.Int(pick(5) - 2); break;
        case 2: c.OpF(static_cast<uint8_t>(pick(6))); break;
        case 3: c.OpI(static_cast<uint8_t>(pick(6))); break;
        case 4: c.Value(pick(2) ? RefTo(K, "Float") : RefTo(K, "Byte")); break;
        case 5: c.Ptr(pick(2) ? RefTo(K, "Integer") : RefTo(K, "Flag")); break;
        case 6: c.Jump(static_cast<uint8_t>(pick(9)), pick(3), pick(2)); break;
        case 7: c.Call(static_cast<uint8_t>(pick(2) ? 13 : 30)); break;
        case 8: pick(2) ? c.ArrayRead(Arrays[0]) : c.ArrayWrite(Arrays[1]); break;
        case 9: c.Frame(pick(3)); break;
        case 10: c.Access(static_cast<uint8_t>(pick(3)), pick(4) - 2); break;
        case 11: c.Convert(static_cast<uint8_t>(pick(3))); break;
        case 12: c.Assign4(); break;
        default: c.Assign1(); break;
      }
    }
    c.Return(pick(2), pick(2), -pick(2));
    TCompiledCode checked;
    if (CompileCode(holder->Code, checked, nullptr).empty()) {
      ++sound;
      compared += ExpectAgreement(holder->Code, "list " + std::to_string(attempt));
    }
    DestroyComponent(holder);
  }
  EXPECT_GE(sound, 300);
  EXPECT_GE(compared, 500) << "of 600 runs";  // few read a stale local
}

// Every code list of the example projects, as built next to the tests.
TEST_F(Differential, CodeOfTheExampleProjects) {
  InitSubsystems();
  const std::filesystem::path examples = std::filesystem::path(VANU_BINARY_DIR) / "examples";
  int lists = 0;
  if (!std::filesystem::exists(examples)) GTEST_SKIP() << examples << " is not built";
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".dat") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::vector<uint8_t> block((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string error;
    TJComponent* root = ReadProjectBlock(block.data(), block.size(), error);
    ASSERT_NE(root, nullptr) << entry.path() << ": " << error;
    ForEachCodeList(root, [&](TJComponentList* code) {
      ++lists;
      EXPECT_EQ(ExpectAgreement(code, entry.path().filename().string()), 2);
    });
    DestroyComponent(root);
  }
  if (lists == 0) GTEST_SKIP() << "no example project with code is built in " << examples;
}

}  // namespace
}  // namespace vanu::test
