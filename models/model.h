// Models: the game's moving objects. A model written in the project is a
// template and does nothing until a spawn makes it live (models/models.h);
// a live model moves by its velocities every frame, runs its own lists with
// CurrentModel naming it, and may be in one state (TModelState) at a time.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "core/component.h"
#include "core/enumeration.h"
#include "core/state_base.h"

namespace vanu {

class TModel;
class TModels;
class TCollisionChecks;

using TModelList = TJArrayList<TModel>;

// A state of a model: its lists run as the state base's do, and OnCollision
// runs after the model's own when the model collides.
class TModelState : public TStateBase {
 public:
  TJComponentList* OnCollision = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
};

// A model's DrawOrder; values above 1 draw in list order.
#define VANU_DRAW_ORDERS(X)                                           \
  X(ListOrder, 0, "ListOrder", "drawn in the order of its live list") \
  X(DepthSorted, 1, "DepthSorted", "drawn after all others, farthest first")
VANU_ENUMERATION(TDrawOrder, DrawOrderValues, VANU_DRAW_ORDERS);

// The model's collision shape in world space (models/collision_shape.h):
// up to eight floats whose meaning depends on the shape style, and the
// application Time they were computed for. NaN means out of date, so a new
// model's shape is computed on first use even at Time 0.
struct TCollisionShapeCache {
  float Values[8] = {};
  float Time = std::numeric_limits<float>::quiet_NaN();
};

// Models start on a cache line, so that the fields a collision check reads
// (Position to PreviousPosition) lie on three lines.
class alignas(64) TModel : public TJComponent {
 public:
  static constexpr bool NeedsRunningGame = true;  // moves on the game's clock
  // ---- Properties, in stream order after RefId --------------------------
  TJComponentList* Members = nullptr;     // owned components, copied with the model
  TJComponentList* States = nullptr;      // TModelStates; never run as a list
  TJComponentList* OnRender = nullptr;    // updated every frame, executed when drawn
  TJComponentList* OnUpdate = nullptr;    // executed every frame while live
  TJComponentList* OnSpawn = nullptr;
  TJComponentList* OnRemove = nullptr;
  TJComponentList* OnCollision = nullptr;
  TVector3F Position{};                   // world units
  TVector3F Rotation{};                   // turns about X, Y, Z
  TVector3F Velocity{};                   // world units per second
  TVector3F Scale{};
  TVector3F Spin{};                       // turns per second
  uint8_t Category = 0;                   // live list and collision group
  TRectF CollisionSize{};                 // read as four floats x, y, z, w
  TVector3F CollisionShift{};             // shape centre relative to Position
  uint8_t CollisionShape = 0;             // TCollisionStyle; others never collide
  uint8_t DrawOrder = 0;                  // TDrawOrder
  float RandomTrait = 0;                  // [0, 1), drawn for every new copy

  // ---- Run-time fields --------------------------------------------------
  // First those a collision check reads for every model (and its stop
  // response), next to the properties its shape is computed from, so that
  // a check over a crowd reads few cache lines per model.
  uint8_t SpawnedByReference = 0;         // a project template made live: never destroyed by removal
  uint8_t Active = 0;                     // live and not asked to go; Update does nothing when clear
  int32_t BroadPhaseIndex = -1;           // slot in the collision broad phase, checked before use
  TCollisionShapeCache Shape;
  TVector3F PreviousPosition{};           // Position at the start of the last Update

  TModelState* CurrentState = nullptr;    // set by TSetModelState; null at creation
  TModelList Children;                    // models spawned as its children
  TModel* Parent = nullptr;               // the model it is a child of
  float ViewDepth = 0;                    // depth key of the draw pass for DepthSorted
  // Where the model is held, so removal finds it whatever Category says
  // now: the collection and the category list that hold it (-1: none), and
  // whether it waits in the collection's removal list.
  TModels* Collection = nullptr;
  int32_t LiveCategory = -1;
  bool RemovalRequested = false;
  bool CountedDrawing = false;            // counted in the collection's DrawingCount

  // Takes the model out of every list of its collection and out of its
  // family, so that no list keeps a destroyed model.
  ~TModel() override;

  void DeclareProperties(TJPropertyList& list) override;
  // Base construction, then a fresh RandomTrait.
  void Create(TJComponentList* ownerList) override;
  // One frame of a live model: remember the position, move by Velocity and
  // Spin times the application's DeltaTime, run OnUpdate, update OnRender,
  // then update the current state. Nothing while Active is clear.
  void Update() override;
};

// The subsystem's process-wide state (main thread only).
struct TModelContext {
  // The live models of the running game, the collision checks declared on
  // them and the depth-sorted models of the pass being drawn; held here
  // between BeginLiveModels and EndLiveModels (models/live_models.h).
  std::unique_ptr<TModels> Models;
  std::unique_ptr<TCollisionChecks> CollisionChecks;
  std::unique_ptr<TModelList> RenderList;
  // The model whose lists are running, for commands that act on "this
  // model"; null outside them.
  TModel* CurrentModel = nullptr;
  // Model lists started from model lists and still running: a spawn in
  // OnSpawn, a state change in OnEnter.
  int32_t EventDepth = 0;
  // While collision checks run: every model whose lists run or whose
  // removal begins is added here, since only those can change shape.
  TModelList* Touched = nullptr;
};
// Never destroyed: a game that ends with a FatalError exits with its models
// live, after the window and the GL context have gone, and they must not be
// torn down then.
extern TModelContext& ModelContext;

// Back to the start-up state (tests); destroys the live models still held.
void ResetModelContext();

// Nesting allowed for EventDepth. A project whose models spawn each other
// from OnSpawn, or whose states enter themselves from OnEnter, would nest
// without end and overflow the stack; past this depth the game ends with a
// FatalError instead.
inline constexpr int32_t MaxModelEventDepth = 256;

// Runs a model list started from within another model list, counting the
// nesting (see MaxModelEventDepth).
void ExecuteNested(TJComponentList* list);

// c as a model, or null when it is none or of another class (a reference in
// a damaged project may name any component).
TModel* AsModel(TJComponent* c);

}  // namespace vanu
