#include <gtest/gtest.h>

#include <cmath>

#include "core/command.h"
#include "core/content.h"
#include "core/registry.h"
#include "core/state_base.h"
#include "core/text.h"
#include "support/test_components.h"

namespace vanu {
namespace {

// Content whose data is one integer; a producer pushes new content objects
// carrying successive values, or refreshes another content from inside.
constexpr int TestContentId = FirstTestClassId + 7;
constexpr int TestProducerId = FirstTestClassId + 8;
constexpr int TestStateId = FirstTestClassId + 9;
constexpr int GameCommandId = FirstTestClassId + 11;

class TTestContent : public TContent {
 public:
  int32_t Data = 0;
  static int Destroyed;
  ~TTestContent() override { ++Destroyed; }
  void TakeOver(TContent* produced) override {
    Data = static_cast<TTestContent*>(produced)->Data;
    DestroyComponent(produced);
  }
};
int TTestContent::Destroyed = 0;

class TTestProducer : public TContentProducer {
 public:
  int32_t Pushes = 0;
  bool Throws = false;         // ends the refresh as a trapped fatal error does
  TContent* Nested = nullptr;  // refreshed from inside this producer
  TContent* SeenContent = nullptr;
  TJArrayList<TJComponent>* SeenStack = nullptr;

  void DeclareProperties(TJPropertyList& list) override {
    TContentProducer::DeclareProperties(list);
    AddProperty(list, "Pushes", OffsetOf(&Pushes), pkInteger);
  }
  void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) override {
    if (Nested) ProduceContent(Nested);
    SeenContent = ContentState.CurrentContent;
    SeenStack = ContentState.ContentStack;
    EXPECT_EQ(content, SeenContent);
    for (int i = 1; i <= Pushes; ++i) {
      auto* made = static_cast<TTestContent*>(CreateComponent(*GetInfoById(TestContentId), nullptr));
      made->Data = i * 10;
      stack->Add(made);
    }
    if (Throws) throw 1;
  }
};

class TTestState : public TStateBase {};

// A command that acts on a running game: counts its runs.
class TGameCommand : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;
  static int Runs;
  void Execute() override { ++Runs; }
};
int TGameCommand::Runs = 0;

class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterTestComponents();
    RegisterComponentClass<TTestContent>(TestContentId, "TestContent");
    RegisterComponentClass<TTestProducer>(TestProducerId, "TestProducer");
    RegisterComponentClass<TTestState>(TestStateId, "TestState");
    RegisterComponentClass<TGameCommand>(GameCommandId, "GameCommand");
  }
  TTestContent* MakeContent(int pushes) {
    auto* c = static_cast<TTestContent*>(CreateComponent(*GetInfoById(TestContentId), nullptr));
    auto* p = static_cast<TTestProducer*>(CreateComponent(*GetInfoById(TestProducerId), c->Producers));
    p->Pushes = pushes;
    return c;
  }
};

TEST_F(Content, KeepsTheLastResultAndDestroysTheRest) {
  TTestContent* c = MakeContent(3);
  c->Data = 1;
  TTestContent::Destroyed = 0;
  ProduceContent(c);
  EXPECT_EQ(c->Data, 30);
  EXPECT_EQ(TTestContent::Destroyed, 3);  // the taken-over one and the two below it
  EXPECT_FALSE(c->Changed);
  EXPECT_FALSE(c->Producers->Changed);
  DestroyComponent(c);
}

TEST_F(Content, NothingProducedKeepsOldDataButClearsChanged) {
  TTestContent* c = MakeContent(0);
  c->Data = 7;
  Change(c->Producers->Get(0));
  ASSERT_TRUE(c->Changed);
  ProduceContent(c);
  EXPECT_EQ(c->Data, 7);
  EXPECT_FALSE(c->Changed);
  // SetProperty on a producer marks the content due again.
  TJPropertyValue v;
  v.Integer = 2;
  SetProperty(c->Producers->Get(0), test::PropertyNamed(c->Producers->Get(0), "Pushes"), v);
  EXPECT_TRUE(c->Changed);
  DestroyComponent(c);
}

TEST_F(Content, NestedRefreshRestoresTheOuterState) {
  TTestContent* inner = MakeContent(1);
  TTestContent* outer = MakeContent(1);
  auto* producer = static_cast<TTestProducer*>(outer->Producers->Get(0));
  producer->Nested = inner;
  ProduceContent(outer);
  EXPECT_EQ(producer->SeenContent, outer);
  EXPECT_NE(producer->SeenStack, nullptr);
  EXPECT_EQ(inner->Data, 10);
  EXPECT_EQ(outer->Data, 10);
  EXPECT_EQ(ContentState.CurrentContent, nullptr);
  EXPECT_EQ(ContentState.ContentStack, nullptr);
  DestroyComponent(inner);
  DestroyComponent(outer);
}

// A producer outside a refresh has nothing to work on; a refresh that
// unwinds leaves no state pointing at its stack, and its objects go.
TEST_F(Content, NoRefreshNoWorkAndAnUnwoundRefreshLeavesNothingBehind) {
  TTestContent* c = MakeContent(2);
  auto* producer = static_cast<TTestProducer*>(c->Producers->Get(0));
  producer->Execute();
  EXPECT_EQ(producer->SeenStack, nullptr);

  producer->Throws = true;
  TTestContent::Destroyed = 0;
  EXPECT_THROW(ProduceContent(c), int);
  EXPECT_EQ(TTestContent::Destroyed, 2);
  EXPECT_EQ(ContentState.CurrentContent, nullptr);
  EXPECT_EQ(ContentState.ContentStack, nullptr);
  DestroyComponent(c);
}

// Where no game runs (for the rest of this process, once left out), a
// producer list passes by what needs one and the content is made all the same.
TEST_F(Content, ClassesThatNeedAGameAreLeftOutOnlyWhenSaid) {
  TTestContent* c = MakeContent(1);
  CreateComponent(*GetInfoById(GameCommandId), c->Producers);
  EXPECT_TRUE(GetInfoById(GameCommandId)->NeedsGame);
  EXPECT_FALSE(GetInfoById(TestProducerId)->NeedsGame);
  TGameCommand::Runs = 0;
  ProduceContent(c);
  EXPECT_EQ(TGameCommand::Runs, 1);
  LeaveOutGameClasses();
  c->Data = 0;
  ProduceContent(c);
  EXPECT_EQ(TGameCommand::Runs, 1);
  EXPECT_EQ(c->Data, 10);
  DestroyComponent(c);
}

// Bytes count while held; past the limit the game ends naming the owner,
// or for an object a producer made, the content being produced.
TEST_F(Content, BytesCountAgainstTheBudgetUntilGivenBack) {
  TTestContent* c = MakeContent(0);
  const int64_t before = ContentBudget.BytesInUse;
  int64_t held = 0;
  ChargeContent(c, 1000, held);
  ChargeContent(c, 24, held);
  EXPECT_EQ(held, 1024);
  EXPECT_EQ(ContentBudget.BytesInUse, before + 1024);
  ReleaseContent(held);
  EXPECT_EQ(held, 0);
  EXPECT_EQ(ContentBudget.BytesInUse, before);
  EXPECT_EXIT(ChargeContent(c, MaxContentBytes - before + 1, held), testing::ExitedWithCode(1),
              "TestContent: content would hold more than 1 GiB in all \\(bitmaps, meshes, render targets and "
              "particles together\\)");
  TTestContent* owned = MakeContent(0);
  AddComponent(c->Producers, owned);
  EXPECT_EXIT(ChargeContent(owned, MaxContentBytes + 1, held), testing::ExitedWithCode(1),
              "Producers\\[1\\] \\(TestContent\\): content would hold more");
  DestroyComponent(c);
}

TEST_F(Content, StateUpdateRunsOnUpdateThenUpdatesOnRender) {
  auto* state = static_cast<TTestState*>(CreateComponent(*GetInfoById(TestStateId), nullptr));
  test::MakeAs<test::TLoggingCommand>(test::LoggingCommandId, state->OnRender)->Tag = 1;
  test::MakeAs<test::TLoggingCommand>(test::LoggingCommandId, state->OnUpdate)->Tag = 2;
  test::MakeAs<test::TLoggingCommand>(test::LoggingCommandId, state->OnEnter)->Tag = 3;
  test::TLoggingCommand::Log.clear();
  state->Update();
  EXPECT_EQ(test::TLoggingCommand::Log, (std::vector<std::string>{"execute 2", "update 1"}));
  DestroyComponent(state);
}

TEST(Text, FloatToIntText) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{1280, "1280"}, {-3.9f, "-3"}, {-0.5f, "-0"}, {0, "0"}, {2147483520.0f, "2147483520"},
               {-2147483648.0f, "-2147483648"}, {16.99f, "16"}, {1e10f, "10000000000"},
               {-4294967296.0f, "-4294967296"}, {-0x1p63f, "-9223372036854775808"},
               {0x1p63f, "9223372036854775807"}, {3e38f, "9223372036854775807"},
               {-INFINITY, "-9223372036854775808"}, {NAN, "0"}};
  for (const Case& c : cases) {
    char buffer[21];
    EXPECT_STREQ(FloatToIntText(buffer, c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace vanu
