// Start-up registration of the models' component classes.
#pragma once

namespace vanu {

// Registers TModel (14), TSpawnModel (17), TRemoveModel (18),
// TRemoveAllModels (27), TModelState (35) and TSetModelState (36).
void InitModels();

}  // namespace vanu
