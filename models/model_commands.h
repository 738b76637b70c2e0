// The commands that make models live, end them and change their state. They
// act on the application's live models and, where they say so, on
// CurrentModel: the model whose lists are running.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "core/enumeration.h"
#include "models/model.h"

namespace vanu {

// A spawn's SpawnMode.
#define VANU_SPAWN_MODES(X)                                          \
  X(SpawnClone, 0, "SpawnClone", "a copy of the template goes live") \
  X(SpawnTemplate, 1, "SpawnTemplate", "the template itself goes live")
VANU_ENUMERATION(TSpawnMode, SpawnModeValues, VANU_SPAWN_MODES);

// Makes a model live: a clone of the template (SpawnMode 0) or the template
// itself (any other mode), placed by Position (absolute, or relative to
// CurrentModel), optionally turned and scaled, optionally as a child of
// CurrentModel; then runs its OnSpawn.
class TSpawnModel : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // spawns into the live models
  TJComponent* Model = nullptr;     // the template; anything but a TModel spawns nothing
  TVector3F Position{};             // used unless all zero (or relative to the spawner)
  TVector3F Rotation{};             // turns; used unless all zero
  TVector3F Scale{};                // used unless exactly (1, 1, 1)
  uint8_t SpawnMode = 0;            // TSpawnMode; any value but 0 spawns the template
  uint8_t RelativeToSpawner = 0;    // boolean
  uint8_t SpawnAsChild = 0;         // boolean

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// Asks for the removal of CurrentModel; nothing outside a model's lists.
class TRemoveModel : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // removes from the live models
  void Execute() override;
};

// Asks for the removal of every live model, or of those in the category of
// OfCategoryOf.
class TRemoveAllModels : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // empties the live models
  TJComponent* OfCategoryOf = nullptr;  // a TModel; none removes all

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// Puts CurrentModel into State, then runs the old state's OnExit and the new
// state's OnEnter (entering the current state again runs both). Nothing
// outside a model's lists or without a TModelState.
class TSetModelState : public TCommand {
 public:
  TJComponent* State = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

}  // namespace vanu
