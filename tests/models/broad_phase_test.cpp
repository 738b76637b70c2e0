// The broad phase against testing every pair: random scenes of every shape
// style and size, with collision lists that move, spawn and remove models
// and change their categories and styles, run once each way; the
// collision lists' events and every live model's final state, shape cache
// included, must be the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/event_hooks.h"
#include "models/collision_shape.h"
#include "tests/models/models_fixture.h"

namespace vanu::test {
namespace {

constexpr int JumpId = FirstTestClassId + 20;
constexpr int SetCategoryId = FirstTestClassId + 21;
constexpr int SetStyleId = FirstTestClassId + 22;
constexpr int BudgetSpawnId = FirstTestClassId + 23;
constexpr int NoteId = FirstTestClassId + 24;

// Models are named by the order they went live, the same in both runs
// while the runs agree.
struct TScenario {
  static inline std::map<const TJComponent*, int> Ordinals;
  static inline std::vector<std::string> Events;
  static inline int SpawnBudget = 0;
  static inline int NextOrdinal = 0;

  static void Spawned(const TJComponent* model, const TJComponent*) {
    Ordinals[model] = NextOrdinal++;
  }
  static int OrdinalOf(const TJComponent* model) {
    auto found = Ordinals.find(model);
    return found == Ordinals.end() ? -1 : found->second;
  }
};

// Logs its tag, the current model and the other category.
class TNote : public TCommand {
 public:
  int32_t Tag = 0;
  void DeclareProperties(TJPropertyList& list) override {
    TCommand::DeclareProperties(list);
    AddProperty(list, "Tag", OffsetOf(&Tag), pkInteger);
  }
  void Execute() override {
    TScenario::Events.push_back(std::to_string(Tag) + " " +
                                std::to_string(TScenario::OrdinalOf(ModelContext.CurrentModel)) + " " +
                                std::to_string(TheApplication->OtherCategory));
  }
};

// Moves Target (or the current model) to the next place of its own
// sequence.
class TJump : public TCommand {
 public:
  int32_t Seed = 0;
  TJComponent* Target = nullptr;
  void DeclareProperties(TJPropertyList& list) override {
    TCommand::DeclareProperties(list);
    AddProperty(list, "Seed", OffsetOf(&Seed), pkInteger);
    AddProperty(list, "Target", OffsetOf(&Target), pkComponentRef);
  }
  void Execute() override {
    TModel* model = Target ? AsModel(Target) : ModelContext.CurrentModel;
    if (!model) return;
    Seed = static_cast<int32_t>(static_cast<uint32_t>(Seed) * 1103515245u + 12345u);
    const auto bits = static_cast<uint32_t>(Seed);
    model->Position.x = static_cast<float>(bits % 400) * 0.1f - 20;
    model->Position.y = static_cast<float>((bits >> 10) % 400) * 0.1f - 20;
  }
};

class TSetCategory : public TCommand {
 public:
  int32_t Value = 0;
  void DeclareProperties(TJPropertyList& list) override {
    TCommand::DeclareProperties(list);
    AddProperty(list, "Value", OffsetOf(&Value), pkInteger);
  }
  void Execute() override {
    if (ModelContext.CurrentModel) ModelContext.CurrentModel->Category = static_cast<uint8_t>(Value);
  }
};

class TSetStyle : public TSetCategory {
 public:
  void Execute() override {
    if (ModelContext.CurrentModel) ModelContext.CurrentModel->CollisionShape = static_cast<uint8_t>(Value);
  }
};

// A spawn while the scene's budget lasts, so that scenes stay small.
class TBudgetSpawn : public TSpawnModel {
 public:
  void Execute() override {
    if (TScenario::SpawnBudget <= 0) return;
    --TScenario::SpawnBudget;
    TSpawnModel::Execute();
  }
};

class BroadPhaseTest : public ModelsTest {
 protected:
  BroadPhaseTest() {
    RegisterComponentClass<TJump>(JumpId, "Jump");
    RegisterComponentClass<TSetCategory>(SetCategoryId, "SetCategory");
    RegisterComponentClass<TSetStyle>(SetStyleId, "SetStyle");
    RegisterComponentClass<TBudgetSpawn>(BudgetSpawnId, "BudgetSpawn");
    RegisterComponentClass<TNote>(NoteId, "Note");
    EventHooks.ModelSpawned = TScenario::Spawned;
  }
  ~BroadPhaseTest() override { EventHooks.ModelSpawned = nullptr; }

  // A fresh application for one run.
  void Restart() {
    DestroyApplication(App);
    ResetModelContext();
    App = MakeAs<TJApplication>(61);
    BeginLiveModels();
    TheApplication = App;
    App->Time = 1;
    TScenario::Ordinals.clear();
    TScenario::NextOrdinal = 0;
    TScenario::Events.clear();
    TScenario::SpawnBudget = 60;
  }

  template <class T>
  T* AddCommand(int id, TJComponentList* list) {
    return MakeAs<T>(id, list);
  }

  // Sizes from a thousandth to a thousand, now and then zero, negative or
  // far beyond the scene.
  static float RandomSize(std::mt19937& random) {
    std::uniform_real_distribution<float> exponent(-3, 3);
    const float size = std::pow(10.0f, exponent(random));
    switch (random() % 16) {
      case 0: return 0;
      case 1: return -size;
      case 2: return 1e30f;
      default: return size;
    }
  }

  void AddReactions(std::mt19937& random, TModel* model, int tag, const std::vector<TModel*>& templates,
                    TModel* named) {
    TJComponentList* list = model->OnCollision;
    AddCommand<TNote>(NoteId, list)->Tag = tag;
    const uint32_t kinds = random();
    if (kinds & 1) AddCommand<TJump>(JumpId, list)->Seed = static_cast<int32_t>(random());
    if (kinds & 2) AddCommand<TSetCategory>(SetCategoryId, list)->Value = static_cast<int32_t>(random() % 4);
    if (kinds & 4) AddCommand<TSetStyle>(SetStyleId, list)->Value = static_cast<int32_t>(random() % 6);
    if (kinds & 8) {
      auto* spawn = AddCommand<TBudgetSpawn>(BudgetSpawnId, list);
      spawn->Model = templates[random() % templates.size()];
      spawn->RelativeToSpawner = 1;
      spawn->Position = {0.5f, 0, 0};
    }
    if (kinds & 16) MakeAs<TCommand>(18, list);  // RemoveModel
    if (kinds & 32) {
      auto* jump = AddCommand<TJump>(JumpId, list);
      jump->Seed = static_cast<int32_t>(random());
      jump->Target = named;
    }
    if (kinds & 64) {
      auto* spawn = AddCommand<TBudgetSpawn>(BudgetSpawnId, list);
      spawn->Model = named;
      spawn->SpawnMode = 1;
      spawn->Position = {static_cast<float>(random() % 40) - 20, 1, 0};
    }
  }

  TModel* RandomTemplate(std::mt19937& random) {
    static constexpr uint8_t Styles[] = {0, 1, 2, 3, 4, 4, 4, 3, 0, 7};
    std::uniform_real_distribution<float> unit(0, 1);
    TModel* model = AddTemplate(static_cast<uint8_t>(random() % 3));
    model->CollisionShape = Styles[random() % std::size(Styles)];
    model->CollisionSize = {RandomSize(random), RandomSize(random), RandomSize(random), 0};
    model->Scale = {0.5f + unit(random) * 2, 1, 1};
    model->Rotation.z = unit(random);
    return model;
  }

  // Builds the scene of `seed` and runs it for some frames.
  void RunScene(uint32_t seed, bool broad) {
    Restart();
    ModelContext.CollisionChecks->UseBroadPhase = broad;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-20, 20), speed(-5, 5);
    std::vector<TModel*> templates;
    for (int i = 0; i < 6; ++i) templates.push_back(RandomTemplate(random));
    TModel* named = RandomTemplate(random);
    for (int i = 0; i < 7; ++i) AddReactions(random, i < 6 ? templates[i] : named, i, templates, named);
    Spawn(named, 1)->Position = {place(random), place(random), 0};
    const int count = 20 + static_cast<int>(random() % 120);
    for (int i = 0; i < count; ++i) {
      TModel* live = Spawn(templates[random() % templates.size()]);
      live->Position = {place(random), place(random), place(random) * 0.05f};
      if (random() % 40 == 0) live->Position.x = std::numeric_limits<float>::quiet_NaN();
      live->Velocity = {speed(random), speed(random), 0};
    }
    const int checks = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < checks; ++i)
      DefineCollision(*ModelContext.CollisionChecks, static_cast<int32_t>(random() % 4),
                      static_cast<int32_t>(random() % 3), static_cast<uint8_t>(random() % 2));
    if (seed % 17 == 0) App->Time = std::numeric_limits<float>::quiet_NaN();
    for (int frame = 0; frame < 6; ++frame) Step(0.1f);
  }

  // Every live model, list by list: its name, place, motion, category,
  // style and cached shape, bit for bit.
  static std::vector<std::string> FinalStates() {
    std::vector<std::string> states;
    const TModels& models = *ModelContext.Models;
    for (int32_t c = 0; c < CategoryListCount(models); ++c) {
      const TModelList& list = *models.CategoryLists[c];
      for (int32_t i = 0; i < list.Count; ++i) {
        const TModel* m = list.Items[i];
        uint32_t bits[15];
        std::memcpy(bits, &m->Position, 12);
        std::memcpy(bits + 3, &m->Velocity, 12);
        std::memcpy(bits + 6, m->Shape.Values, 32);
        std::memcpy(bits + 14, &m->Shape.Time, 4);
        std::string state = std::to_string(c) + ": " + std::to_string(TScenario::OrdinalOf(m)) + " " +
                            std::to_string(m->Category) + " " + std::to_string(m->CollisionShape) + " " +
                            std::to_string(m->Active);
        for (uint32_t b : bits) state += " " + std::to_string(b);
        states.push_back(state);
      }
    }
    return states;
  }
};

// The first entry where two logs part, for the failure message.
std::string FirstDifference(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
  for (size_t i = 0; i < std::max(got.size(), expected.size()); ++i) {
    const std::string g = i < got.size() ? got[i] : "(none)";
    const std::string e = i < expected.size() ? expected[i] : "(none)";
    if (g != e) return "at " + std::to_string(i) + ": " + g + " instead of " + e;
  }
  return "none";
}

// Scenes once found to differ: a rotated rectangle whose cached shape held
// another style's floats (zero axes) touches every circle and rectangle, so it
// has no bounds to place it by.
constexpr uint32_t FormerlyDifferentScenes[] = {3652, 3687, 4678, 5399, 6351, 6773,
                                                8046, 9212, 11251, 12600, 14668, 14700};

TEST_F(BroadPhaseTest, FindsTheSameHitsInTheSameOrderAsTestingEveryPair) {
  std::vector<uint32_t> seeds(std::begin(FormerlyDifferentScenes), std::end(FormerlyDifferentScenes));
  for (uint32_t seed = 1; seed <= 1000; ++seed) seeds.push_back(seed);
  for (const uint32_t seed : seeds) {
    RunScene(seed, false);
    const std::vector<std::string> expectedEvents = TScenario::Events;
    const std::vector<std::string> expectedStates = FinalStates();
    RunScene(seed, true);
    ASSERT_TRUE(TScenario::Events == expectedEvents)
        << "scene " << seed << ", events " << FirstDifference(TScenario::Events, expectedEvents);
    const std::vector<std::string> states = FinalStates();
    ASSERT_TRUE(states == expectedStates) << "scene " << seed << ", models " << FirstDifference(states, expectedStates);
  }
}

}  // namespace
}  // namespace vanu::test
