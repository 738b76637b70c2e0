#include "core/content.h"

namespace vanu {

TContentState ContentState;

void TContent::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Producers", OffsetOf(&Producers), pkComponentList);
}

// A producer that a project puts in an ordinary command list runs outside
// any refresh: there is no content for it to work on, so it does nothing.
void TContentProducer::Execute() {
  if (!ContentState.ContentStack) return;
  ProduceOutput(ContentState.CurrentContent, ContentState.ContentStack);
}

namespace {

// Brings back the outer refresh (or none) however the inner one ends, also
// when a trapped FatalError unwinds through it: the state must never point
// at a stack that is gone. What producers left on the stack is destroyed.
struct TRefresh {
  TContentState Saved = ContentState;
  TJArrayList<TJComponent> Stack{true};
  explicit TRefresh(TContent* c) {
    ContentState.CurrentContent = c;
    ContentState.ContentStack = &Stack;
  }
  ~TRefresh() {
    while (Stack.Count > 0) DestroyComponent(Stack.Pop());
    ContentState = Saved;
  }
};

}  // namespace

void ProduceContent(TContent* c) {
  TRefresh refresh(c);
  ExecuteAll(c->Producers);
  if (refresh.Stack.Count > 0) c->TakeOver(static_cast<TContent*>(refresh.Stack.Pop()));
  c->Changed = false;
  c->Producers->Changed = false;
}

}  // namespace vanu
