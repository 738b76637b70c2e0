// Rare events of a running game that a tool can follow as they happen (the
// --trace of the player and of vanu-tool capture): the application's state
// changes, models spawned and models removed. Every hook is null unless
// someone listens, so an untraced game pays one test of a null pointer at
// each of these events and nothing anywhere else.
#pragma once

namespace vanu {

class TJComponent;

struct TEventHooks {
  // The application's current state became `state` (null: none); called
  // before the old state's OnExit and the new one's OnEnter run.
  void (*StateEntered)(const TJComponent* state) = nullptr;
  // `model` was spawned: a clone of `source`, or `source` itself when it is
  // spawned by reference. Called before its OnSpawn runs.
  void (*ModelSpawned)(const TJComponent* model, const TJComponent* source) = nullptr;
  // `model` was asked to go while the game runs; called before its OnRemove
  // runs. Models ended with the game are not reported.
  void (*ModelRemoved)(const TJComponent* model) = nullptr;
};

// Main thread only.
extern TEventHooks EventHooks;

}  // namespace vanu
