#include "core/content.h"

namespace vanu {

TContentState ContentState;

void TContent::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Producers", OffsetOf(&Producers), pkComponentList);
}

void TContentProducer::Execute() {
  ProduceOutput(ContentState.CurrentContent, ContentState.ContentStack);
}

void ProduceContent(TContent* c) {
  TContentState saved = ContentState;
  TJArrayList<TJComponent> stack(true);
  ContentState.CurrentContent = c;
  ContentState.ContentStack = &stack;
  ExecuteAll(c->Producers);
  if (stack.Count > 0) c->TakeOver(static_cast<TContent*>(stack.Pop()));
  while (stack.Count > 0) DestroyComponent(stack.Pop());
  c->Changed = false;
  c->Producers->Changed = false;
  ContentState = saved;
}

}  // namespace vanu
