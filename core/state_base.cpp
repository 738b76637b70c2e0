/*
 * Declares the five state lists as component-list descriptors after those of TJComponent, in a
 * fixed order; each frame, after the base update, OnUpdate is executed and OnRender is updated.
 */
#include "core/state_base.h"

namespace vanu {

void TStateBase::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "OnEnter", OffsetOf(&OnEnter), pkComponentList);
  AddProperty(list, "OnUpdate", OffsetOf(&OnUpdate), pkComponentList);
  AddProperty(list, "OnExit", OffsetOf(&OnExit), pkComponentList);
  AddProperty(list, "OnRender", OffsetOf(&OnRender), pkComponentList);
  AddProperty(list, "Members", OffsetOf(&Members), pkComponentList);
}

void TStateBase::Update() {
  TJComponent::Update();
  ExecuteAll(OnUpdate);
  UpdateAll(OnRender);
}

}  // namespace vanu
