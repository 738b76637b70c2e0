// The five lists of a state, shared by application states and model states.
#pragma once

#include "core/component.h"

namespace vanu {

class TStateBase : public TJComponent {
 public:
  TJComponentList* OnEnter = nullptr;   // run when the state becomes active
  TJComponentList* OnUpdate = nullptr;  // run every frame while active
  TJComponentList* OnExit = nullptr;    // run when another state replaces it
  TJComponentList* OnRender = nullptr;  // updated every frame, executed when drawn
  TJComponentList* Members = nullptr;   // belongs to the state; nothing runs it

  void DeclareProperties(TJPropertyList& list) override;
  void Update() override;
};

}  // namespace vanu
