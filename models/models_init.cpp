/*
 * Registers the model, spawn, remove, remove-all, state and set-state component classes with the
 * registry, each under its TClassId.
 */
#include "models/models_init.h"

#include "core/registry.h"
#include "models/model.h"
#include "models/model_commands.h"

namespace vanu {

void InitModels() {
  RegisterComponentClass<TModel>(TClassId::Model);
  RegisterComponentClass<TSpawnModel>(TClassId::SpawnModel);
  RegisterComponentClass<TRemoveModel>(TClassId::RemoveModel);
  RegisterComponentClass<TRemoveAllModels>(TClassId::RemoveAllModels);
  RegisterComponentClass<TModelState>(TClassId::ModelState);
  RegisterComponentClass<TSetModelState>(TClassId::SetModelState);
}

}  // namespace vanu
