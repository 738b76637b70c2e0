// Content (bitmaps, meshes) and the producers that build it. A refresh runs
// the content's producer list against a stack of produced objects; the
// topmost result becomes the content's data.
#pragma once

#include "core/command.h"
#include "core/component.h"

namespace vanu {

class TContent : public TJComponent {
 public:
  TJComponentList* Producers = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  // Takes over the data of a content object of the same class built by the
  // producers, and destroys that object.
  virtual void TakeOver(TContent* produced) = 0;
};

// A producer's Execute runs ProduceOutput on the content being refreshed.
class TContentProducer : public TCommand {
 public:
  void Execute() override;
  // May read `content`, push new content objects on `stack` and pop (and
  // then own) objects from it.
  virtual void ProduceOutput(TContent* content, TJArrayList<TJComponent>* stack) = 0;
};

// The refresh in progress (main thread only; null outside a refresh). Saved
// and restored around every refresh, so refreshes may nest.
struct TContentState {
  TContent* CurrentContent = nullptr;
  TJArrayList<TJComponent>* ContentStack = nullptr;
};
extern TContentState ContentState;

// Rebuilds c from its producers and clears its Changed flags.
void ProduceContent(TContent* c);

}  // namespace vanu
