/*
 * Carries out the model commands on ModelContext's live models and on CurrentModel. A spawn takes
 * a clone or the template, places it, makes it live through AddModel or CancelRemoval, links it to
 * the spawner and runs OnSpawn with it as CurrentModel. Removals only queue models through
 * RemoveModel and RemoveAllModels. Setting a state swaps CurrentState before OnExit and OnEnter
 * run nested.
 */
#include "models/model_commands.h"

#include "core/event_hooks.h"
#include "models/models.h"

namespace vanu {

void TSpawnModel::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Model", OffsetOf(&Model), pkComponentRef).Holds<TModel>();
  AddProperty(list, "Position", OffsetOf(&Position), pkVector3F);
  AddProperty(list, "Rotation", OffsetOf(&Rotation), pkVector3F);
  AddProperty(list, "Scale", OffsetOf(&Scale), pkVector3F).Default(TVector3F{1, 1, 1});
  AddProperty(list, "SpawnMode", OffsetOf(&SpawnMode), pkByte);
  AddProperty(list, "RelativeToSpawner", OffsetOf(&RelativeToSpawner), pkBoolean);
  AddProperty(list, "SpawnAsChild", OffsetOf(&SpawnAsChild), pkBoolean);
}

void TSpawnModel::Execute() {
  TModel* source = AsModel(Model);
  if (!source) return;
  TModel* spawner = ModelContext.CurrentModel;
  TModel* model = source;
  if (SpawnMode == SpawnClone) {
    // Checked before cloning, so a full collection ends the game before a copy exists.
    CheckRoomForModel(*ModelContext.Models);
    model = static_cast<TModel*>(Clone(source));
  } else if (source->OwnerList) {
    // Only a model that a project list owns is spared by removal. A live
    // clone spawned "by reference" stays owned by the live models, so its
    // removal still destroys it.
    model->SpawnedByReference = 1;
  }
  // Relative placement adds Position even when it is zero. Absolute placement keeps the model's
  // own Position when Position is all zero.
  if (RelativeToSpawner && spawner)
    model->Position = VecAdd3(spawner->Position, Position);
  else if (!VecIsZero3(Position))
    model->Position = Position;
  if (!VecIsOne3(Scale)) model->Scale = Scale;
  if (!VecIsZero3(Rotation)) model->Rotation = Rotation;
  // A clone is never active yet; a template already live is not added twice.
  if (!model->Active) {
    TModels& models = *ModelContext.Models;
    model->Active = 1;
    // A queued model stays in its category list until the flush, so cancelling the removal makes
    // it live again without a second entry.
    if (model->RemovalRequested)
      CancelRemoval(models, model);
    else
      AddModel(models, model);
    if (SpawnAsChild && spawner) {
      spawner->Children.Add(model);
      model->Parent = spawner;
    }
  }
  if (EventHooks.ModelSpawned) EventHooks.ModelSpawned(model, source);
  // OnSpawn runs even when the template was already live and nothing was added.
  RunModelEvent(model, model->OnSpawn);
}

void TRemoveModel::Execute() {
  if (TModel* model = ModelContext.CurrentModel) RemoveModel(*ModelContext.Models, model);
}

void TRemoveAllModels::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "OfCategoryOf", OffsetOf(&OfCategoryOf), pkComponentRef).Holds<TModel>();
}

void TRemoveAllModels::Execute() {
  TModels& models = *ModelContext.Models;
  if (!OfCategoryOf) {
    RemoveAllModels(models);
    return;
  }
  const TModel* pattern = AsModel(OfCategoryOf);
  // A category beyond the lists has no models to remove.
  if (!pattern || pattern->Category >= CategoryListCount(models)) return;
  RemoveAllModels(models, pattern->Category);
}

void TSetModelState::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "State", OffsetOf(&State), pkComponentRef).Holds<TModelState>();
}

void TSetModelState::Execute() {
  TModel* model = ModelContext.CurrentModel;
  auto* state = dynamic_cast<TModelState*>(State);
  if (!model || !state) return;
  TModelState* old = model->CurrentState;
  model->CurrentState = state;
  if (model->Collection) NoteDrawing(*model->Collection, model);
  // OnExit runs after the switch, so it already sees the new state as CurrentState.
  if (old) ExecuteNested(old->OnExit);
  ExecuteNested(state->OnEnter);
}

}  // namespace vanu
