#include "models/models_init.h"

#include "core/registry.h"
#include "models/model.h"
#include "models/model_commands.h"

namespace vanu {

void InitModels() {
  RegisterComponentClass<TModel>(14, "Model");
  RegisterComponentClass<TSpawnModel>(17, "SpawnModel");
  RegisterComponentClass<TRemoveModel>(18, "RemoveModel");
  RegisterComponentClass<TRemoveAllModels>(27, "RemoveAllModels");
  RegisterComponentClass<TModelState>(35, "ModelState");
  RegisterComponentClass<TSetModelState>(36, "SetModelState");
}

}  // namespace vanu
