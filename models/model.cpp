/*
 * Holds the subsystem's shared context and a model's own frame step. ModelContext lives on the
 * heap and is never freed, and ResetModelContext replaces it whole. ExecuteNested wraps ExecuteAll
 * in a depth count and ends the game with a FatalError once nesting passes MaxModelEventDepth.
 */
#include "models/model.h"

#include <string>

#include "app/application.h"
#include "core/component_path.h"
#include "core/fatal.h"
#include "math/random.h"
#include "models/collision.h"
#include "models/models.h"

namespace vanu {

TModelContext& ModelContext = *new TModelContext;

// Assigning a fresh context releases the held Models, CollisionChecks and RenderList.
void ResetModelContext() { ModelContext = TModelContext{}; }

TModel* AsModel(TJComponent* c) { return dynamic_cast<TModel*>(c); }

void ExecuteNested(TJComponentList* list) {
  // The depth is checked before it is counted, so at most 256 lists nest.
  if (ModelContext.EventDepth >= MaxModelEventDepth)
    FatalError(DescribeComponent(RunningListElement()) + ": model lists start each other without end: more than " +
               std::to_string(MaxModelEventDepth) + " spawns or state changes nested in each other");
  ++ModelContext.EventDepth;
  ExecuteAll(list);
  --ModelContext.EventDepth;
}

void TModelState::DeclareProperties(TJPropertyList& list) {
  TStateBase::DeclareProperties(list);
  AddProperty(list, "OnCollision", OffsetOf(&OnCollision), pkComponentList);
}

void TModel::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Members", OffsetOf(&Members), pkComponentList);
  AddProperty(list, "States", OffsetOf(&States), pkComponentList).Holds<TModelState>();
  AddProperty(list, "OnRender", OffsetOf(&OnRender), pkComponentList);
  AddProperty(list, "OnUpdate", OffsetOf(&OnUpdate), pkComponentList);
  AddProperty(list, "OnSpawn", OffsetOf(&OnSpawn), pkComponentList);
  AddProperty(list, "OnRemove", OffsetOf(&OnRemove), pkComponentList);
  AddProperty(list, "OnCollision", OffsetOf(&OnCollision), pkComponentList);
  AddProperty(list, "Position", OffsetOf(&Position), pkVector3F);
  AddProperty(list, "Rotation", OffsetOf(&Rotation), pkVector3F);
  AddProperty(list, "Velocity", OffsetOf(&Velocity), pkVector3F);
  AddProperty(list, "Scale", OffsetOf(&Scale), pkVector3F).Default(TVector3F{1, 1, 1});
  AddProperty(list, "Spin", OffsetOf(&Spin), pkVector3F);
  AddProperty(list, "Category", OffsetOf(&Category), pkByte);
  AddProperty(list, "CollisionSize", OffsetOf(&CollisionSize), pkRectF);
  AddProperty(list, "CollisionShift", OffsetOf(&CollisionShift), pkVector3F);
  AddProperty(list, "CollisionShape", OffsetOf(&CollisionShape), pkByte);
  AddProperty(list, "DrawOrder", OffsetOf(&DrawOrder), pkByte);
  AddProperty(list, "RandomTrait", OffsetOf(&RandomTrait), pkFloat).SetNotStored().SetNotCloned();
}

void TModel::Create(TJComponentList* ownerList) {
  TJComponent::Create(ownerList);
  RandomTrait = RandomFloat();
}

TModel::~TModel() { DetachModel(this); }

void TModel::Update() {
  if (!Active) return;
  // Saved before the step, so collision code can tell where the model started this frame.
  PreviousPosition = Position;
  const float dt = TheApplication->DeltaTime;
  // A plain step by DeltaTime: Velocity (2, 0, 0) with DeltaTime 0.5 moves the model 1 unit along
  // X. Zero vectors skip the add.
  if (!VecIsZero3(Velocity)) Position = VecAdd3(Position, VecScale3(Velocity, dt));
  if (!VecIsZero3(Spin)) Rotation = VecAdd3(Rotation, VecScale3(Spin, dt));
  // The lists run after the move, so they see this frame's Position and Rotation. OnRender is only
  // updated here, not executed.
  ExecuteAll(OnUpdate);
  UpdateAll(OnRender);
  // The state runs after the model's own lists.
  if (CurrentState) CurrentState->Update();
}

}  // namespace vanu
