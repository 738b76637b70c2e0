/*
 * Calls each built-in function by id through hand-assembled code and checks the result cell, the
 * random seed, the joystick state or the quit handler it involves. A second test compares the
 * hand-written language page against BuiltinFunctions. The fixture resets the input before and
 * after every test and drops the quit handler, so state set by one test does not reach the next.
 */
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <set>
#include <sstream>
#include <string>

#include "expr/builtins.h"
#include "expr/expr_fixture.h"
#include "math/noise.h"
#include "platform/input.h"

namespace vanu::test {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Pi = 3.14159265358979323846f;

class Builtins : public ExprTest {
 protected:
  Builtins() { ResetInput(); }
  ~Builtins() override {
    ResetInput();
    SetQuitHandler(nullptr);
  }

  // Calls function id with float arguments; the result cell.
  TCell CallF(uint8_t id, std::initializer_list<float> args) {
    return Evaluate([&](TCodeBuilder& c) {
      for (float a : args) c.Float(a);
      c.Call(id);
    });
  }
  TCell CallI(uint8_t id, std::initializer_list<int32_t> args) {
    return Evaluate([&](TCodeBuilder& c) {
      for (int32_t a : args) c.Int(a);
      c.Call(id);
    });
  }
};

TEST_F(Builtins, RoundingFunctions) {
  struct TCase {
    uint8_t Id;
    float In;
    float Out;
  } cases[] = {
      {9, -1.5f, -2}, {9, 2.0f, 2},     {9, -0.25f, -1}, {8, -1.5f, -1},   {8, 1.25f, 2},
      {8, 3.0f, 3},   {5, -1.25f, -0.25f}, {5, 3.0f, 0},  {5, 2.75f, 0.75f}, {3, -2.5f, 2.5f},
  };
  // Under 5, -1.25 must give -0.25 and 2.75 give 0.75, so the part kept carries the input's sign;
  // under 9, -0.25 goes to -1.
  for (const TCase& t : cases) EXPECT_EQ(CallF(t.Id, {t.In}).F, t.Out) << "function " << int(t.Id) << " of " << t.In;
  EXPECT_TRUE(std::isnan(CallF(9, {NaN}).F));
  EXPECT_EQ(CallF(3, {-0.0f}).U, 0u);  // abs clears the sign bit
}

TEST_F(Builtins, RoundPushesAnIntegerTiesToEven) {
  const std::pair<float, int32_t> cases[] = {
      {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-2.5f, -2}, {4294967296.0f + 4096.0f * 2, 8192}, {NaN, 0}, {1e30f, 0},
  };
  // Beyond the ties, 2^32 + 8192 expecting 8192 and 1e30 (a multiple of 2^32 as a float) expecting
  // 0 fit a result taken modulo 2^32; NaN gives 0.
  for (auto [in, out] : cases) EXPECT_EQ(CallF(12, {in}).I, out) << in;
}

TEST_F(Builtins, Trigonometry) {
  // The expected angles treat the first argument as y and the second as x: (1, 0) gives pi/2, (0,
  // -1) gives pi.
  EXPECT_FLOAT_EQ(CallF(14, {1, 0}).F, Pi / 2);
  EXPECT_FLOAT_EQ(CallF(14, {0, -1}).F, Pi);
  EXPECT_FLOAT_EQ(CallF(10, {0.5f}).F, std::acos(0.5f));
  EXPECT_FLOAT_EQ(CallF(11, {-1}).F, -Pi / 2);
  EXPECT_TRUE(std::isnan(CallF(10, {1.5f}).F));
  EXPECT_TRUE(std::isnan(CallF(1, {-1}).F));
  // Exact equality rather than EXPECT_FLOAT_EQ: the result must be the double sine rounded to
  // float.
  EXPECT_EQ(CallF(0, {0.5f}).F, float(std::sin(0.5)));
}

TEST_F(Builtins, MathLibraryFunctions) {
  EXPECT_EQ(CallF(17, {NaN, 0, 1}).F, 0.0f);
  EXPECT_EQ(CallF(17, {2, 0, 1}).F, 1.0f);
  EXPECT_EQ(CallF(18, {2, -2}).F, 0.25f);
  EXPECT_EQ(CallF(16, {0.5f, 0.25f, 0.125f}).F, Noise3(0.5f, 0.25f, 0.125f));
  EXPECT_EQ(CallF(15, {0.5f, 0.25f}).F, Noise3(0.5f, 0.25f, 0));
}

TEST_F(Builtins, RandomFunctionsDrawOnce) {
  float r = CallF(13, {13, 1}).F;
  EXPECT_GE(r, 12.0f);
  EXPECT_LT(r, 14.0f);
  EXPECT_EQ(RandomSeed.load(), 1u);
  // A spread of 0 returns the centre exactly, yet the seed still moves, so each call draws once
  // whatever its arguments.
  EXPECT_EQ(CallF(13, {5, 0}).F, 5.0f);
  EXPECT_EQ(RandomSeed.load(), 134775814u);

  // Id 20 sets the seed and pushes the one it replaced, so setting 7 before two draws with id 4
  // must repeat the draw.
  CallF(20, {-1});
  EXPECT_EQ(CallF(20, {7}).F, -1.0f);  // the previous seed
  const float first = CallF(4, {}).F;
  CallF(20, {7});
  EXPECT_EQ(CallF(4, {}).F, first);
}

TEST_F(Builtins, JoysticksThatAreMissingAnswerNeutrally) {
  EXPECT_EQ(CallI(22, {0, 0}).F, 0.0f);
  EXPECT_EQ(CallI(23, {0, 0}).I, 0);
  EXPECT_EQ(CallI(24, {0}).F, -1.0f);
  EXPECT_EQ(CallI(24, {-3}).F, -1.0f);
  Input.JoystickCount = 1;
  Input.Joysticks[0].Buttons = 2;
  // Buttons = 2 sets only bit 1; button 33 reading 1 and button 32 reading 0 fit an index taken
  // modulo 32.
  EXPECT_EQ(CallI(23, {0, 33}).I, 1);
  EXPECT_EQ(CallI(23, {0, 32}).I, 0);
}

TEST_F(Builtins, QuitAndUnknownIds) {
  static int quits = 0;
  SetQuitHandler([] { ++quits; });
  TCell r = Evaluate([](TCodeBuilder& c) { c.Float(6).Call(21); });
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(r.F, 6.0f);  // quit pushes nothing
  // Ids past the table pop nothing and push 0.
  r = Evaluate([](TCodeBuilder& c) { c.Float(6).Call(200).OpF(0); });
  // OpF(0) adds the 0 pushed for the unknown id to the 6 beneath it, so any other pushed value, or
  // a popped 6, would change the result.
  EXPECT_EQ(r.F, 6.0f);
}

// The signature of a built-in as "name(ff)i": argument types, then the
// result ('f', 'i', nothing for none).
std::string Signature(const std::string& name, const std::string& arguments, char result) {
  // For example "sin", "f" and 'f' give "sin(f)f"; a result of 0 adds no suffix.
  return name + "(" + arguments + ")" + (result ? std::string(1, result) : "");
}

// The signatures the language page's table of built-in functions shows: an
// argument written "int x" is an integer, a function that "gives" "an
// **int**" has an integer result, one that gives "nothing" has none.
std::set<std::string> DocumentedSignatures() {
  std::ifstream page(VANU_SOURCE_DIR "/docs/expression-language.md");
  std::set<std::string> signatures;
  bool inTable = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind("| Function | Gives |", 0) == 0) inTable = true;
    if (!inTable || line.rfind("| `", 0) != 0) {
      if (inTable && line.empty()) break;
      continue;
    }
    const size_t split = line.find(" | ", 2);
    const std::string gives = line.substr(split + 3);
    const char result = gives.rfind("an **int**", 0) == 0 ? 'i' : gives.rfind("nothing", 0) == 0 ? 0 : 'f';
    std::istringstream calls(line.substr(2, split - 2));
    // Splitting on backticks also yields the text between code spans; only pieces holding a
    // parenthesis are taken as calls.
    for (std::string call; std::getline(calls, call, '`');) {
      const size_t open = call.find('(');
      if (open == std::string::npos) continue;
      std::string arguments;
      // Drops the name, the "(" and the last character, taken as ")"; for "f()" the list is empty
      // and the signature has no arguments.
      std::istringstream list(call.substr(open + 1, call.size() - open - 2));
      for (std::string argument; std::getline(list, argument, ',');)
        arguments += argument.find("int ") != std::string::npos ? 'i' : 'f';
      signatures.insert(Signature(call.substr(0, open), arguments, result));
    }
  }
  return signatures;
}

// The page is written by hand: this keeps it telling what the table of
// built-ins holds.
TEST(BuiltinTable, TheLanguagePageListsEveryBuiltinWithItsSignature) {
  std::set<std::string> table;
  for (int32_t id = 0; id < BuiltinFunctionCount; ++id) {
    const TBuiltinFunction& f = BuiltinFunctions[id];
    table.insert(Signature(f.Name, f.Arguments, f.Result));
  }
  // Compared as sets, so row order and duplicate rows do not matter, only that both sides hold the
  // same signatures.
  EXPECT_EQ(DocumentedSignatures(), table)
      << "docs/expression-language.md (\"Built-in functions\") must list every row of expr/builtins.cpp: "
         "an integer argument written \"int name\", an integer result as \"an **int**\", none as \"nothing\"";
}

}  // namespace
}  // namespace vanu::test
