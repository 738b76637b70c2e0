#include "core/content.h"

#include <string>

#include "core/component_path.h"
#include "core/fatal.h"

namespace vanu {

TContentState ContentState;
TContentBudget ContentBudget;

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
  TJArrayList<TJComponent> Stack;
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

namespace {

std::string Bytes(int64_t bytes) {
  if (bytes % (int64_t{1} << 30) == 0) return std::to_string(bytes >> 30) + " GiB";
  return std::to_string(bytes >> 20) + " MiB";
}

}  // namespace

// A producer's scratch or result object has no place in the project; the
// content being produced is what the author knows.
void ChargeContent(const TJComponent* owner, int64_t bytes, int64_t& held) {
  if (bytes > ContentBudget.Limit - ContentBudget.BytesInUse) {
    const TJComponent* named = owner->OwnerList || !ContentState.CurrentContent ? owner : ContentState.CurrentContent;
    FatalError(DescribeComponent(named) + ": content would hold more than " + Bytes(ContentBudget.Limit) +
               " in all (bitmaps, meshes, render targets and particles together)");
  }
  ContentBudget.BytesInUse += bytes;
  held += bytes;
}

void ReleaseContent(int64_t& held) {
  ContentBudget.BytesInUse -= held;
  held = 0;
}

}  // namespace vanu
