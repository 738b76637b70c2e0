/*
 * Exercises the model system through the ModelsTest fixture. Templates are built in the
 * application's content and spawned either as clones (mode 0) or by reference (any other mode).
 * Whole frames are driven with Step, and the tests check the live category lists, the order in
 * which the OnSpawn, OnUpdate, OnRemove, state and collision lists run, and which model each list
 * ran as. Removal is deferred: RemoveModel and TRemoveModel queue models on RemovalList, and they
 * leave the lists only at the next Step or FlushRemovals. The TRecordEvent and TLoggingCommand
 * logs are the shared state every test reads. The last group feeds bad input and expects quiet
 * handling or a fatal exit with a clear message.
 */
#include "models/models.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "expr/expr_init.h"
#include "expr/expression.h"
#include "expr/instructions.h"
#include "tests/models/models_fixture.h"
#include "models/live_models.h"
#include "runtime/game.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// "Name kind" for every descriptor, in stream order.
std::vector<std::string> DescribeProperties(TJComponent* c) {
  // Indexed by each descriptor's Kind, so this table has to stay in the order of the kind values.
  static const char* const kinds[] = {"float", "scalar", "rect", "colour", "string",
                                      "ref",   "int",    "propref", "vector", "list",
                                      "byte",  "inline", "bool",  "code",   "binary"};
  std::vector<std::string> out;
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i)
    out.push_back(std::string(props.Get(i)->Name) + " " + kinds[props.Get(i)->Kind]);
  return out;
}

TEST_F(ModelsTest, ClassesDeclareTheirPropertiesInStreamOrder) {
  struct Case {
    int Id;
    std::vector<std::string> Expected;
  };
  // Class ids as the tests use them: 14 model, 17 spawn, 18 remove model, 27 remove all models, 35
  // state and 36 set state; each list starts with RefId.
  const Case cases[] = {
      {14, {"RefId int", "Members list", "States list", "OnRender list", "OnUpdate list",
            "OnSpawn list", "OnRemove list", "OnCollision list", "Position vector",
            "Rotation vector", "Velocity vector", "Scale vector", "Spin vector", "Category byte",
            "CollisionSize rect", "CollisionShift vector", "CollisionShape byte", "DrawOrder byte",
            "RandomTrait float"}},
      {17, {"RefId int", "Model ref", "Position vector", "Rotation vector", "Scale vector",
            "SpawnMode byte", "RelativeToSpawner bool", "SpawnAsChild bool"}},
      {18, {"RefId int"}},
      {27, {"RefId int", "OfCategoryOf ref"}},
      {35, {"RefId int", "OnEnter list", "OnUpdate list", "OnExit list", "OnRender list",
            "Members list", "OnCollision list"}},
      {36, {"RefId int", "State ref"}},
      {88, {"RefId int", "CategoryA int", "CategoryB int", "Action byte"}},
  };
  for (const Case& c : cases) {
    TJComponent* component = Make(c.Id, App->Content);
    EXPECT_EQ(DescribeProperties(component), c.Expected) << "class id " << c.Id;
  }
  // A template's Scale starts at 1 on each axis, and so does a spawn command's, because an
  // all-ones spawn Scale keeps the template's scale.
  auto* model = AddTemplate();
  EXPECT_EQ(model->Scale.x, 1.0f);
  EXPECT_EQ(model->Scale.z, 1.0f);
  const TJProperty* trait = PropertyNamed(model, "RandomTrait");
  // RandomTrait is neither streamed nor copied into clones, which lets each clone draw its own
  // value.
  EXPECT_TRUE(trait->NotStored && trait->NotCloned);
  EXPECT_EQ(AddSpawn(model)->Scale.y, 1.0f);
}

TEST_F(ModelsTest, TemplateSpawnedByReferenceTwiceIsListedOnceAndSpawnsTwice) {
  TModel* model = AddTemplate(2);
  AddRecord(model->OnSpawn, 1);
  TSpawnModel* spawn = AddSpawn(model, 1);
  // The same by-reference spawn runs twice: the template goes live only once, yet OnSpawn runs
  // each time and runs as the model itself.
  spawn->Execute();
  spawn->Execute();
  EXPECT_THAT(LiveModels(2), ElementsAre(model));
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 1));
  EXPECT_EQ(TRecordEvent::Log[0].second, model);  // OnSpawn runs as the model

  // Removal returns it to being a template that can be spawned again.
  model->Velocity = {1, 0, 0};
  // This only queues the model. The Step after it takes the model off the live list and hands it
  // back to App->Content with its fields, such as Velocity, unchanged.
  RemoveModel(*ModelContext.Models, model);
  Step();
  EXPECT_THAT(LiveModels(2), IsEmpty());
  EXPECT_EQ(model->OwnerList, App->Content);
  EXPECT_EQ(model->Velocity.x, 1.0f);
  spawn->Execute();
  EXPECT_THAT(LiveModels(2), ElementsAre(model));
}

TEST_F(ModelsTest, SpawnModesOtherThanZeroSpawnByReference) {
  TModel* model = AddTemplate();
  TSpawnModel* spawn = AddSpawn(model, 2);
  spawn->Execute();
  spawn->Execute();
  EXPECT_THAT(LiveModels(0), ElementsAre(model));
}

TEST_F(ModelsTest, CloneRemovedTwiceInOneFrameRunsOnRemoveOnceAndIsDestroyedOnce) {
  TModel* model = AddTemplate();
  AddRecord(model->OnRemove, 7);
  MakeAs<TLoggingCommand>(LoggingCommandId, model->Members)->Tag = 3;
  // Two TRemoveModel in one OnUpdate queue the same clone twice. The checks show that OnRemove ran
  // once, that the member's TLoggingCommand logged one destroy and that RemovalList ends empty.
  Make(18, model->OnUpdate);
  Make(18, model->OnUpdate);
  TModel* clone = Spawn(model);
  ASSERT_NE(clone, model);
  Step();
  EXPECT_THAT(RecordedTags(), ElementsAre(7));
  EXPECT_EQ(TRecordEvent::Log[0].second, clone);
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("destroy 3"));
  EXPECT_THAT(LiveModels(0), IsEmpty());
  EXPECT_EQ(ModelContext.Models->RemovalList.Count, 0);
}

TEST_F(ModelsTest, RemovingAParentRemovesChildrenAfterItsOwnOnRemove) {
  TModel* parent = AddTemplate();
  TModel* first = AddTemplate(1);
  TModel* second = AddTemplate(1);
  TModel* grandchild = AddTemplate(2);
  AddRecord(parent->OnRemove, 0);
  AddRecord(first->OnRemove, 1);
  AddRecord(second->OnRemove, 2);
  AddRecord(grandchild->OnRemove, 3);
  // Spawns a model as a child: CurrentModel names the spawner, and a non-zero SpawnAsChild links
  // the clone into the spawner's Children.
  auto spawnChild = [this](TModel* model, TModel* spawner) {
    ModelContext.CurrentModel = spawner;
    TSpawnModel* spawn = AddSpawn(model);
    spawn->SpawnAsChild = 255;
    spawn->Execute();
    ModelContext.CurrentModel = nullptr;
    return Live(model->Category).Last();
  };
  TModel* p = Spawn(parent);
  TModel* c1 = spawnChild(first, p);
  TModel* c2 = spawnChild(second, p);
  TModel* g = spawnChild(grandchild, c1);
  EXPECT_THAT(std::vector<TModel*>(p->Children.Items, p->Children.Items + 2), ElementsAre(c1, c2));
  EXPECT_EQ(g->Parent, c1);

  // Trace: p's OnRemove runs first (0), then c2 (2), then c1 (1), and c1's child g (3) runs before
  // nothing else is left.
  RunRemoveModel(p);
  // Last spawned first, each with its own children before the next sibling.
  EXPECT_THAT(RecordedTags(), ElementsAre(0, 2, 1, 3));
  EXPECT_EQ(TRecordEvent::Log[1].second, c2);
  // The parent's Children list is emptied at once, although the clones leave the live lists only
  // at the next Step.
  EXPECT_EQ(p->Children.Count, 0);
  Step();
  for (uint8_t c = 0; c < 3; ++c) EXPECT_THAT(LiveModels(c), IsEmpty());
}

TEST_F(ModelsTest, RemovingAChildTakesItOutOfItsParent) {
  TModel* p = Spawn(AddTemplate());
  ModelContext.CurrentModel = p;
  TSpawnModel* spawn = AddSpawn(AddTemplate(1));
  spawn->SpawnAsChild = 255;
  spawn->Execute();
  ModelContext.CurrentModel = nullptr;
  TModel* child = Live(1).Last();
  // Removing the child alone unlinks it from its parent in both directions at once, and the parent
  // stays live.
  RunRemoveModel(child);
  EXPECT_EQ(p->Children.Count, 0);
  EXPECT_EQ(child->Parent, nullptr);
  Step();
  EXPECT_THAT(LiveModels(0), ElementsAre(p));
  EXPECT_THAT(LiveModels(1), IsEmpty());
}

TEST_F(ModelsTest, ModelsSpawnedDuringTheUpdateWaitUnlessTheirListComesLater) {
  TModel* spawner = AddTemplate(1);
  TModel* sameCategory = AddTemplate(1);
  TModel* laterCategory = AddTemplate(2);
  AddRecord(spawner->OnUpdate, 1);
  AddRecord(sameCategory->OnUpdate, 2);
  AddRecord(laterCategory->OnUpdate, 3);
  // In every pass the spawner's OnUpdate spawns a new category-1 clone and a new category-2 clone.
  AddSpawn(sameCategory, 0, spawner->OnUpdate);
  AddSpawn(laterCategory, 0, spawner->OnUpdate);
  Live(2);  // the list of category 2 exists before the pass
  Spawn(spawner);
  Step();
  // First pass: the spawner records 1. The new category-1 clone joins the list being walked and
  // waits, while the category-2 list comes later and runs its clone at once (3). Second pass: 1,
  // then the waiting clone's 2, then the old and new category-2 clones (3, 3).
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 3));
  TRecordEvent::Log.clear();
  Step();
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 2, 3, 3));
}

TEST_F(ModelsTest, ACloneRunsItsOwnCodeOnItself) {
  InitExpressions();
  TModel* model = AddTemplate();
  TJComponentList* code = MakeAs<TJExpression>(64, model->OnUpdate)->Code;
  // The expression writes 5 to element 1 (y) of the template's Position. Run inside a clone, this
  // write lands on the clone, and the template's y stays 0.
  MakeAs<TExpPropPtr>(71, code)->Target = {model, const_cast<TJProperty*>(PropertyNamed(model, "Position")), 1};
  MakeAs<TExpConstantFloat>(65, code)->Constant = 5;
  Make(83, code);  // assign
  Make(79, code);  // return
  TModel* first = Spawn(model);
  Step();
  TModel* second = Spawn(model);
  Step();
  EXPECT_EQ(first->Position.y, 5.0f);
  EXPECT_EQ(second->Position.y, 5.0f);
  EXPECT_EQ(model->Position.y, 0.0f);
}

TEST_F(ModelsTest, EveryCloneDrawsItsOwnRandomTraitAndStartsWithoutState) {
  TModel* model = AddTemplate();
  auto* state = MakeAs<TModelState>(35, model->States);
  model->CurrentState = state;
  TModel* a = Spawn(model);
  TModel* b = Spawn(model);
  // Each clone draws a fresh RandomTrait and starts without the template's CurrentState. Clones
  // are Active, while the template stays inactive.
  EXPECT_NE(a->RandomTrait, model->RandomTrait);
  EXPECT_NE(a->RandomTrait, b->RandomTrait);
  EXPECT_EQ(a->CurrentState, nullptr);
  EXPECT_TRUE(a->Active);
  EXPECT_FALSE(model->Active);
}

TEST_F(ModelsTest, SpawnPlacesTurnsAndScalesTheModel) {
  struct Case {
    bool Relative, InsideModel;
    TVector3F Position, Rotation, Scale;
    TVector3F ExpectedPosition, ExpectedRotation, ExpectedScale;
  };
  // The template sits at (7, 7, 7), turned (0.5, 0, 0), scaled 2; the
  // spawner at (1, 2, 3).
  const Case cases[] = {
      {true, true, {1, 1, 1}, {}, {1, 1, 1}, {2, 3, 4}, {0.5f, 0, 0}, {2, 2, 2}},
      {true, true, {}, {}, {1, 1, 1}, {1, 2, 3}, {0.5f, 0, 0}, {2, 2, 2}},
      {true, false, {5, 0, 0}, {}, {1, 1, 1}, {5, 0, 0}, {0.5f, 0, 0}, {2, 2, 2}},
      {true, false, {}, {}, {1, 1, 1}, {7, 7, 7}, {0.5f, 0, 0}, {2, 2, 2}},
      {false, true, {}, {0, 0, 0.25f}, {3, 1, 1}, {7, 7, 7}, {0, 0, 0.25f}, {3, 1, 1}},
      {false, true, {0, -1, 0}, {}, {1, 1, 1}, {0, -1, 0}, {0.5f, 0, 0}, {2, 2, 2}},
  };
  // The spawner is a live clone, in category 3, so that it can serve as CurrentModel without
  // showing up in category 0.
  TModel* spawner = Spawn(AddTemplate(3));
  spawner->Position = {1, 2, 3};
  TModel* model = AddTemplate();
  model->Position = {7, 7, 7};
  model->Rotation = {0.5f, 0, 0};
  model->Scale = {2, 2, 2};
  int index = 0;
  // Relative spawning inside a model adds the offset to the spawner: (1,2,3)+(1,1,1)=(2,3,4). A
  // zero position keeps the spawner's position inside a model, or the template's position
  // otherwise. A non-zero position that is not relative to a model is taken as it is. A zero
  // rotation and an all-ones scale keep the template's 0.5 and 2, while (0,0,0.25) and (3,1,1)
  // replace them.
  for (const Case& c : cases) {
    TSpawnModel* spawn = AddSpawn(model);
    spawn->RelativeToSpawner = c.Relative ? 255 : 0;
    spawn->Position = c.Position;
    spawn->Rotation = c.Rotation;
    spawn->Scale = c.Scale;
    ModelContext.CurrentModel = c.InsideModel ? spawner : nullptr;
    spawn->Execute();
    ModelContext.CurrentModel = nullptr;
    // Each case spawns a new clone, so the last entry of category 0 is the one just made.
    const TModel* spawned = Live(0).Last();
    SCOPED_TRACE("case " + std::to_string(index++));
    EXPECT_EQ(spawned->Position.x, c.ExpectedPosition.x);
    EXPECT_EQ(spawned->Position.y, c.ExpectedPosition.y);
    EXPECT_EQ(spawned->Position.z, c.ExpectedPosition.z);
    EXPECT_EQ(spawned->Rotation.x, c.ExpectedRotation.x);
    EXPECT_EQ(spawned->Rotation.z, c.ExpectedRotation.z);
    EXPECT_EQ(spawned->Scale.x, c.ExpectedScale.x);
    EXPECT_EQ(spawned->Scale.y, c.ExpectedScale.y);
  }
}

// Each OnRemove asking for every model's (or every same-category model's)
// removal must not nest the next model's OnRemove inside it: a thousand such
// models are removed side by side.
TEST_F(ModelsTest, RemoveAllModelsFromEveryOnRemoveDoesNotNest) {
  for (bool byCategory : {false, true}) {
    TRecordEvent::Log.clear();
    TModel* model = AddTemplate(1);
    AddRecord(model->OnRemove, 1);
    // Every OnRemove asks again for the removal of every model (or of its category) while the
    // others are still queued. The log has to reach exactly 1000, which is one OnRemove per model
    // and no nesting.
    MakeAs<TRemoveAllModels>(27, model->OnRemove)->OfCategoryOf = byCategory ? model : nullptr;
    for (int i = 0; i < 1000; ++i) Spawn(model);
    RunRemoveModel(Live(1).Get(0));
    EXPECT_EQ(TRecordEvent::Log.size(), 1000u) << "by category: " << byCategory;
    // FlushRemovals carries out the deferred removals without a whole Step.
    FlushRemovals(*ModelContext.Models);
    EXPECT_THAT(LiveModels(1), IsEmpty());
  }
}

// A model that spawns a copy of itself every update doubles the live models
// each frame; the game ends with a message long before memory runs out.
TEST_F(ModelsTest, TooManyLiveModelsEndTheGameWithAMessage) {
  TModel* model = AddTemplate(0);
  AddSpawn(model, 0, model->OnUpdate);
  Spawn(model);
  // Each frame every clone spawns one more, so the count doubles: 2^17 = 131072 passes the 100000
  // limit within the 20 frames.
  EXPECT_EXIT(
      for (int frame = 0; frame < 20; ++frame) Step(),
      testing::ExitedWithCode(1), "more than 100000 live models");
}

// Ending the game at the limit must not leave a clone that no list owns (the
// run fuzzer goes on after a trapped ending; the leak check sees a stray one).
TEST_F(ModelsTest, SpawningPastTheLimitMakesNoClone) {
  TModel* model = AddTemplate(0);
  // Pretends the limit is already reached. The trap turns the fatal ending into an exception, so
  // the test can check that no clone was left behind and the fixture can still tear down.
  ModelContext.Models->LiveCount = MaxLiveModels;
  SetFatalErrorTrap([](const char* message) { throw std::runtime_error(message); });
  EXPECT_THROW(Spawn(model), std::runtime_error);
  SetFatalErrorTrap(nullptr);
  // Restores the real count of zero live models, since the trapped Spawn added none.
  ModelContext.Models->LiveCount = 0;
}

TEST_F(ModelsTest, RemoveAllModelsEmptiesTheChosenCategoriesAndDestroysTheClones) {
  TModel* templates[3] = {AddTemplate(0), AddTemplate(1), AddTemplate(2)};
  for (int32_t c = 0; c < 3; ++c) {
    MakeAs<TLoggingCommand>(LoggingCommandId, templates[c]->Members)->Tag = c;
    Spawn(templates[c]);
    Spawn(templates[c]);
  }
  // A TRemoveAllModels in the application's OnUpdate. With OfCategoryOf set it empties only that
  // template's category; with null it empties all categories.
  auto* removeOne = MakeAs<TRemoveAllModels>(27, App->OnUpdate);
  removeOne->OfCategoryOf = templates[1];
  Step();
  // Each destroyed clone destroys its copy of the member TLoggingCommand, so two category-1 clones
  // log two "destroy 1".
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("destroy 1", "destroy 1"));
  EXPECT_EQ(Live(0).Count, 2);
  EXPECT_EQ(Live(2).Count, 2);

  removeOne->OfCategoryOf = nullptr;  // now: every live model
  TLoggingCommand::Log.clear();
  Step();
  // These are the four clones left in categories 0 and 2.
  EXPECT_EQ(TLoggingCommand::Log.size(), 4u);
  for (uint8_t c = 0; c < 3; ++c) EXPECT_THAT(LiveModels(c), IsEmpty());
}

TEST_F(ModelsTest, VelocityAndSpinMoveByTheSumOfTheFrameSteps) {
  TModel* model = AddTemplate();
  model->Velocity = {1, 0, -2};
  model->Spin = {0, 0.5f, 0};
  TModel* clone = Spawn(model);
  const float steps[] = {0.1f, 0.05f, 0.1f};
  float sum = 0;
  for (float dt : steps) {
    Step(dt);
    sum += dt;
  }
  // Position advances by Velocity times each step's dt. The z value is summed in the same order as
  // the steps, so the float results match exactly. Rotation is compared with a tolerance instead.
  EXPECT_EQ(clone->Position.x, sum);
  EXPECT_EQ(clone->Position.z, -2 * 0.1f - 2 * 0.05f - 2 * 0.1f);
  EXPECT_FLOAT_EQ(clone->Rotation.y, 0.5f * sum);
  // PreviousPosition holds x as it was before the last step: 0.1 + 0.05.
  EXPECT_EQ(clone->PreviousPosition.x, 0.1f + 0.05f);
  EXPECT_EQ(model->Position.x, 0.0f);  // templates stand still
}

TEST_F(ModelsTest, UpdateRunsTheModelsListsThenItsStates) {
  TModel* model = AddTemplate();
  MakeAs<TLoggingCommand>(LoggingCommandId, model->OnUpdate)->Tag = 1;
  MakeAs<TLoggingCommand>(LoggingCommandId, model->OnRender)->Tag = 2;
  TModel* clone = Spawn(model);
  auto* state = MakeAs<TModelState>(35, model->States);
  MakeAs<TLoggingCommand>(LoggingCommandId, state->OnUpdate)->Tag = 3;
  MakeAs<TLoggingCommand>(LoggingCommandId, state->OnRender)->Tag = 4;
  clone->CurrentState = state;
  // Update on a template does nothing; only the live clone logs.
  model->Update();  // a template: nothing
  Step();
  // The model's OnUpdate and OnRender entries come before the current state's OnUpdate and
  // OnRender entries.
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("execute 1", "update 2", "execute 3", "update 4"));
}

TEST_F(ModelsTest, SetModelStateLeavesTheOldStateAndEntersTheNewOne) {
  TModel* model = Spawn(AddTemplate());
  TModelState* states[2];
  for (int i = 0; i < 2; ++i) {
    states[i] = MakeAs<TModelState>(35, model->States);
    AddRecord(states[i]->OnEnter, 10 * (i + 1) + 1);
    AddRecord(states[i]->OnExit, 10 * (i + 1) + 2);
  }
  auto* set = MakeAs<TSetModelState>(36, App->OnBegin);
  set->State = states[0];
  set->Execute();  // outside any model: nothing
  EXPECT_THAT(RecordedTags(), IsEmpty());
  ModelContext.CurrentModel = model;
  set->Execute();
  set->State = states[1];
  set->Execute();
  set->Execute();  // the current state again: leaves and enters it
  // 11 enters the first state, with no old state to leave. 12 and then 21 switch to the second
  // state. 22 and then 21 re-enter that same state.
  EXPECT_THAT(RecordedTags(), ElementsAre(11, 12, 21, 22, 21));
  EXPECT_EQ(model->CurrentState, states[1]);
  set->State = model;  // not a state: nothing
  set->Execute();
  EXPECT_EQ(model->CurrentState, states[1]);
}

TEST_F(ModelsTest, RemoveModelOutsideAnyModelDoesNothing) {
  TModel* clone = Spawn(AddTemplate());
  // A TRemoveModel in the application's own OnUpdate runs with no CurrentModel and removes
  // nothing.
  Make(18, App->OnUpdate);
  Step();
  EXPECT_THAT(LiveModels(0), ElementsAre(clone));
}

TEST_F(ModelsTest, ModelCollidedRunsTheModelsAndItsStatesCollisionLists) {
  TModel* model = Spawn(AddTemplate(1));
  TModel* other = Spawn(AddTemplate(4));
  auto* state = MakeAs<TModelState>(35, model->States);
  AddRecord(model->OnCollision, 1);
  AddRecord(state->OnCollision, 2);
  model->CurrentState = state;
  // Runs the model's OnCollision and then its state's, stores the other model's category (4) in
  // App->OtherCategory and leaves CurrentModel set to the model.
  ModelCollided(model, other);
  EXPECT_THAT(RecordedTags(), ElementsAre(1, 2));
  EXPECT_EQ(App->OtherCategory, 4);
  EXPECT_EQ(ModelContext.CurrentModel, model);  // left set
}

// Bad input --------------------------------------------------------------

TEST_F(ModelsTest, CategoryChangedWhileLiveStillLeavesTheListThatHoldsIt) {
  TModel* clone = Spawn(AddTemplate(1));
  // The clone leaves the list it actually sits in (category 1), not the one its changed Category
  // names (category 3).
  clone->Category = 3;
  RemoveModel(*ModelContext.Models, clone);
  Step();
  EXPECT_THAT(LiveModels(1), IsEmpty());
  EXPECT_THAT(LiveModels(3), IsEmpty());
}

TEST_F(ModelsTest, TemplateLiveByReferenceLeavesTheListsWhenItsOwnerIsDestroyed) {
  TModel* outer = AddTemplate();
  // A template nested in outer's Members. Outer's OnSpawn spawns it by reference, so each clone of
  // outer puts its own copy of inner live.
  TModel* inner = MakeAs<TModel>(14, outer->Members);
  inner->Category = 2;
  AddSpawn(inner, 1, outer->OnSpawn);
  TModel* clone = Spawn(outer);
  ASSERT_EQ(Live(2).Count, 1);
  EXPECT_NE(Live(2).Last(), inner);  // the clone's own copy
  // Destroying the clone takes its copy of inner out of list 2. The second Step walks the lists
  // once more after that.
  RunRemoveModel(clone);
  Step();
  EXPECT_THAT(LiveModels(0), IsEmpty());
  EXPECT_THAT(LiveModels(2), IsEmpty());
  Step();
}

TEST_F(ModelsTest, SpawnByReferenceWhileItsRemovalWaitsKeepsItLive) {
  TModel* model = AddTemplate();
  TSpawnModel* spawn = AddSpawn(model, 1);
  spawn->Execute();
  // The removal is queued, then the by-reference spawn runs again before the Step; this keeps the
  // template live and Active.
  RemoveModel(*ModelContext.Models, model);
  spawn->Execute();
  Step();
  EXPECT_THAT(LiveModels(0), ElementsAre(model));
  EXPECT_TRUE(model->Active);
}

TEST_F(ModelsTest, ModelsSpawningThemselvesFromOnSpawnEndTheGameClearly) {
  // Each clone's OnSpawn spawns a clone of that clone, so spawning never ends by itself. The run
  // has to exit with code 1, and the message names the command's place.
  TModel* model = AddTemplate();
  AddSpawn(model, 0, model->OnSpawn);  // in each clone: spawn a clone of that clone
  // A clone is named by its class: it stands in no project list.
  EXPECT_EXIT(Spawn(model), testing::ExitedWithCode(1),
              "Model.OnSpawn\\[0\\] \\(SpawnModel\\): model lists start each other without end");
}

TEST_F(ModelsTest, StateEnteringItselfFromOnEnterEndsTheGameClearly) {
  TModel* model = Spawn(AddTemplate());
  auto* state = MakeAs<TModelState>(35, model->States);
  // The state's OnEnter enters the same state again, which nests without end.
  MakeAs<TSetModelState>(36, state->OnEnter)->State = state;
  auto* set = MakeAs<TSetModelState>(36, App->OnBegin);
  set->State = state;
  ModelContext.CurrentModel = model;
  EXPECT_EXIT(set->Execute(), testing::ExitedWithCode(1), "without end");
}

TEST_F(ModelsTest, RemovingAVeryDeepFamilyNeedsNoDeepCallStack) {
  // A chain 100000 generations deep. RemoveModel has to queue every member, and Step has to remove
  // them all without a call stack as deep as the chain.
  constexpr int32_t Depth = 100000;
  TModel* root = Spawn(AddTemplate());
  TModel* parent = root;
  for (int32_t i = 1; i < Depth; ++i) {
    // Made with no owner list and put live through AddModel directly, instead of through a
    // TSpawnModel.
    auto* child = static_cast<TModel*>(CreateComponent(*GetInfoById(14), nullptr));
    AddModel(*ModelContext.Models, child);
    child->Active = 1;
    parent->Children.Add(child);
    child->Parent = parent;
    parent = child;
  }
  RemoveModel(*ModelContext.Models, root);
  EXPECT_EQ(ModelContext.Models->RemovalList.Count, Depth);
  Step();
  EXPECT_THAT(LiveModels(0), IsEmpty());
}

TEST_F(ModelsTest, DestroyingTheApplicationRunsNoOnRemoveAndDestroysTheClones) {
  TModel* model = AddTemplate();
  AddRecord(model->OnRemove, 1);
  MakeAs<TLoggingCommand>(LoggingCommandId, model->Members)->Tag = 5;
  Spawn(model);
  Spawn(model, 1);
  // No OnRemove runs. The two "destroy 5" entries come from the clone's member and from the
  // template's own member, the template being live by reference.
  DestroyApplication(App);
  EXPECT_THAT(RecordedTags(), IsEmpty());
  EXPECT_THAT(TLoggingCommand::Log, ElementsAre("destroy 5", "destroy 5"));
  // Builds a new application and live-model setup so the fixture's destructor has one to destroy.
  App = MakeAs<TJApplication>(61);
  BeginLiveModels();
  TheApplication = App;
}

}  // namespace
}  // namespace vanu::test
