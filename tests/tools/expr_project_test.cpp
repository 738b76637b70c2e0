// Code written as source text in project text: built by the project builder,
// written into blocks, read back and run; errors point into the file.
#include <gtest/gtest.h>

#include "app/application.h"
#include "core/reader.h"
#include "expr/machine.h"
#include "expr/variables.h"
#include "models/live_models.h"
#include "models/models.h"
#include "runtime/game.h"
#include "support/test_components.h"
#include "tools/text/project_builder.h"
#include "tools/tool_test_support.h"

namespace vanu::test {
namespace {

TJComponent* ReadBlock(const Bytes& block) {
  std::string error;
  TJComponent* root = ReadProjectBlock(block.data(), block.size(), error);
  EXPECT_NE(root, nullptr) << error;
  return root;
}

std::string BuildError(const std::string& text) {
  RegisterToolTestClasses();
  Bytes block;
  std::string error;
  EXPECT_FALSE(BuildProjectBlock(text, "game.yaml", block, error)) << text;
  EXPECT_TRUE(block.empty());
  return error;
}

// The same code as source and as the instruction list it compiles to (with
// default operands left out, as a dump writes them): the blocks are equal
// byte for byte, so the two projects run identically.
TEST(ExprProject, SourceBuildsTheBlockOfTheHandWrittenList) {
  const Bytes fromSource = BuildOrFail(R"(
AllKinds:
  Name: V
  Code: |
    if (V.Integer < 3) V.Float = V.Vector.y + 1.5;
    else V.Float = 0;
    return V.Float * 2;
)");
  const Bytes handWritten = BuildOrFail(R"(
AllKinds:
  Name: V
  Code:
    - ExpStackFrame: {LocalCount: 1}
    - ExpPropValue4: {Source: V.Integer}
    - ExpConstantInt: {Constant: 3}
    - ExpJump: {Condition: 4, JumpOffset: 6, IntCompare: 1}
    - ExpPropPtr: {Target: V.Float}
    - ExpPropValue4: {Source: V.Vector.y}
    - ExpConstantFloat: {Constant: 1.5}
    - ExpOpBinaryFloat: {}
    - ExpAssign4: {}
    - ExpJump: {JumpOffset: 3}
    - ExpPropPtr: {Target: V.Float}
    - ExpConstantFloat: {}
    - ExpAssign4: {}
    - ExpPropValue4: {Source: V.Float}
    - ExpConstantFloat: {Constant: 2}
    - ExpOpBinaryFloat: {Operation: Multiply}
    - ExpAccessLocal: {Access: WriteLocal}
    - ExpJump: {}
    - ExpReturn: {HasFrame: true, HasResult: true}
)");
  EXPECT_EQ(fromSource, handWritten);

  // A dump shows the instruction list, and building it gives the block back.
  const std::string dumped = DumpOrFail(fromSource);
  EXPECT_NE(dumped.find("ExpJump: {Condition: GreaterOrEqual, JumpOffset: 6, IntCompare: 1}"), std::string::npos) << dumped;
  EXPECT_EQ(BuildOrFail(dumped), fromSource);

  TJComponent* root = ReadBlock(fromSource);
  auto* v = static_cast<TAllKinds*>(root);
  v->Vector.y = 2;
  ResetExpressionMachine();
  ExecuteCode(v->Code);
  EXPECT_EQ(v->Float, 3.5f);
  EXPECT_EQ(ExpressionMachine.ExpressionResult.F, 7.0f);
  DestroyComponent(root);
}

TEST(ExprProject, AppNamesTheApplicationUnlessAComponentTakesTheName) {
  TJComponent* root = ReadBlock(BuildOrFail(R"(
AllKinds:
  Code: "App.Float = 2; Other.Float = 3;"
  List:
    - AllKinds: {Name: Other}
)"));
  auto* app = static_cast<TAllKinds*>(root);
  ExecuteCode(app->Code);
  EXPECT_EQ(app->Float, 2);
  EXPECT_EQ(static_cast<TAllKinds*>(app->List->Get(0))->Float, 3);
  DestroyComponent(root);

  root = ReadBlock(BuildOrFail(R"(
AllKinds:
  Code: "App.Float = 2;"
  List:
    - AllKinds: {Name: App}
)"));
  ExecuteCode(static_cast<TAllKinds*>(root)->Code);
  EXPECT_EQ(static_cast<TAllKinds*>(root)->Float, 0);
  EXPECT_EQ(static_cast<TAllKinds*>(static_cast<TAllKinds*>(root)->List->Get(0))->Float, 2);
  DestroyComponent(root);
}

// A template's code names the template; each spawned copy acts on itself
// and on its own members.
TEST(ExprProject, SpawnedCopiesActOnThemselves) {
  auto* app = static_cast<TJApplication*>(ReadBlock(BuildOrFail(R"(
Application:
  Content:
    - Model:
        Name: Ship
        Members:
          - DefineVariable: {Name: Hits, ValueKind: 1}
        OnUpdate:
          - Expression:
              Code: |
                Ship.Position.x += 1;
                Hits++;
  OnBegin:
    - SpawnModel: {Model: Ship}
    - SpawnModel: {Model: Ship}
)")));
  TheApplication = app;
  BeginLiveModels();
  ExecuteAll(app->OnBegin);
  TModelList& live = CategoryList(*ModelContext.Models, 0);
  ASSERT_EQ(live.Count, 2);
  live.Get(0)->Update();
  live.Get(0)->Update();
  live.Get(1)->Update();
  auto hits = [](TModel* m) { return static_cast<TDefineVariable*>(m->Members->Get(0))->IntValue; };
  auto* ship = static_cast<TModel*>(app->Content->Get(0));
  EXPECT_EQ(live.Get(0)->Position.x, 2);
  EXPECT_EQ(hits(live.Get(0)), 2);
  EXPECT_EQ(live.Get(1)->Position.x, 1);
  EXPECT_EQ(hits(live.Get(1)), 1);
  EXPECT_EQ(ship->Position.x, 0);
  EXPECT_EQ(hits(ship), 0);
  DestroyApplication(app);
}

TEST(ExprProject, LibraryFunctionsServeEveryCodeList) {
  TJComponent* root = ReadBlock(BuildOrFail(R"(
AllKinds:
  Name: V
  Code: "V.Float = wrap(V.Float + 0.75);"
  List:
    - Library:
        Code: |
          float wrap(float x) { return x - floor(x); }
)"));
  auto* v = static_cast<TAllKinds*>(root);
  for (int i = 0; i < 3; ++i) ExecuteCode(v->Code);
  EXPECT_EQ(v->Float, 0.25f);
  DestroyComponent(root);
}

TEST(ExprProject, ErrorsPointIntoTheFile) {
  struct TCase {
    const char* Text;
    const char* Error;
  } cases[] = {
      // A literal block: the line below the header, past the indentation.
      {"AllKinds:\n  Name: V\n  Code: |\n    V.Float = 1;\n      V.Flot = 2;\n",
       "game.yaml:5:7: AllKinds.Code: 'V' is an AllKinds, which has no property 'Flot' (did you mean 'Float'?)"},
      {"AllKinds:\n  Name: V\n  Code: |-\n    V.Float = 1\n",
       "game.yaml:4:16: AllKinds.Code: expected ';' after the statement, got the end of the code"},
      // Values on one line, quoted or plain.
      {"AllKinds: {Name: V, Code: \"V.Float = W;\"}\n",
       "game.yaml:1:38: AllKinds.Code: unknown name 'W'"},
      {"AllKinds:\n  Name: V\n  Code: V.Float = W;\n", "game.yaml:3:19: AllKinds.Code: unknown name 'W'"},
      // Errors in a library's function are reported where it is written.
      {"AllKinds:\n  List:\n    - Library:\n        Code: |\n          float f() { return Q; }\n",
       "game.yaml:5:30: Library.Code: unknown name 'Q'"},
  };
  for (const TCase& c : cases) EXPECT_EQ(BuildError(c.Text), c.Error) << c.Text;
}

}  // namespace
}  // namespace vanu::test
