#include "app/app_state.h"

#include "app/application.h"
#include "core/event_hooks.h"

namespace vanu {

void TAppState::DeclareProperties(TJPropertyList& list) {
  TStateBase::DeclareProperties(list);
  AddProperty(list, "ModelsActive", OffsetOf(&ModelsActive), pkBoolean).DefaultByte(255);
  AddProperty(list, "CollisionsActive", OffsetOf(&CollisionsActive), pkBoolean).DefaultByte(255);
}

void TSetAppState::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "State", OffsetOf(&State), pkComponentRef).Holds<TAppState>();
}

void TSetAppState::Execute() {
  // A project may reference any component here; one that is not a state
  // switches to no state rather than being read as one.
  TAppState* next = dynamic_cast<TAppState*>(State);
  TAppState* old = TheApplication->CurrentState;
  TheApplication->CurrentState = next;
  if (EventHooks.StateEntered) EventHooks.StateEntered(next);
  if (old) ExecuteAll(old->OnExit);
  if (next) ExecuteAll(next->OnEnter);
}

}  // namespace vanu
