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

// All content together holds at most this many bytes (1 GiB): bitmaps,
// meshes, render targets and the room particle systems keep for their
// particles, each counted as its owner says (ChargeContent). A 2048 x 2048
// bitmap takes 16 MiB of it, so any game fits many times over, while
// producers that repeat without end, a bitmap that refreshes itself or a
// game that clones content every frame ends with a message naming the
// component that went past it instead of exhausting the machine.
inline constexpr int64_t MaxContentBytes = int64_t{1} << 30;

// The bytes all content holds now, and how many it may (main thread only).
// A program that plays many games in a row (the run fuzzer) lowers the
// limit, as it does the arrays'.
struct TContentBudget {
  int64_t BytesInUse = 0;
  int64_t Limit = MaxContentBytes;
};
extern TContentBudget ContentBudget;

// Counts `bytes` more that `owner` is about to hold, adding them to `held`
// (the owner's own count, given back by ReleaseContent), or ends the game
// with a FatalError when all content would go past the limit, naming the
// owner, or for an object a producer made, the content being produced.
// Nothing is counted then, so the owner allocates nothing.
void ChargeContent(const TJComponent* owner, int64_t bytes, int64_t& held);
// Gives back everything `held` counts and sets it to 0.
void ReleaseContent(int64_t& held);

}  // namespace vanu
