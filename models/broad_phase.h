// The broad phase of a collision check: a uniform grid over the x, y bounds
// of the shapes of the check's candidate list (its second category), so
// that a tested model is tested only against the candidates near it. The
// candidates it gives are those whose shapes can touch, in list order, so
// the hits, their order and their reactions are those of testing every
// candidate.
//
// Shapes only change where the check can see it: collision lists run for
// one model at a time (models/models.h notes every model whose lists run or
// whose removal begins in ModelContext.Touched), and the stop response
// moves only the tested model. After each reaction those models are placed
// again. Models a project names (spawned by reference) can be changed by any
// list, so they, and shapes too large or not finite, are tested by every
// model. The shape cache is kept as testing every candidate keeps it: a
// candidate whose cached shape is out of date is brought up to date when a
// test would have reached it.
#pragma once

#include <cstdint>
#include <vector>

#include "models/collision_shape.h"
#include "models/model.h"

namespace vanu {

// Where a candidate stands: in the grid cells of its entry, tested by
// every model, or nowhere (a style without tests).
enum TBroadPlace : uint8_t { bpNowhere, bpGrid, bpEverywhere };

// Where a candidate is placed.
struct TBroadEntry {
  uint32_t Version = 0;  // grid items and nodes of an older version are stale
  int32_t Cells[4] = {}; // x0, y0, x1, y1 when in the grid
  float Bounds[4] = {};  // x0, y0, x1, y1 when in the grid
};

// What placing a candidate again reads first, apart from its entry: for
// the many models that reactions touch without changing their shape, this
// small array is all that is read.
struct TBroadSlot {
  uint8_t Place = bpNowhere;
  bool Counted = false;  // counted in TBroadPhase::ActiveByStyle
  uint8_t CountedStyle = 0;
  // Placed in the grid by the model's cached shape of the check's time, in
  // this style: while the cache and the style stay, so does the place.
  bool FromCache = false;
  uint8_t Style = 0;
};

// A candidate in one cell of the grid built when the check begins. Items
// of a bucket lie side by side and carry what a query compares, so a query
// reads few cache lines. The cell is not kept: an item of another cell that
// shares the bucket and whose bounds meet the query's is a candidate all
// the same. Its entry's version is FirstVersion while the item is current.
struct TGridItem {
  float Bounds[4];
  int32_t Entry;
};
inline constexpr uint32_t FirstVersion = 1;

// A candidate placed in one cell later in the check (moved or spawned by a
// reaction), chained in its bucket.
struct TGridNode {
  int32_t Entry;
  uint32_t Version;
  int32_t CellX, CellY;
  int32_t Next;  // in the same hash bucket, -1 at the end
};

// Buffers are kept between checks and frames: a steady scene allocates
// nothing.
struct TBroadPhase {
  bool Engaged = false;
  TModelList* List = nullptr;  // the candidates
  bool SameList = false;       // the tested models are the candidates
  float Time = 0;              // the application time shapes are cached for
  float InverseCell = 1;
  uint32_t BucketMask = 0;
  int32_t RangeStart = 0;      // candidates before this slot are no longer tested
  bool Building = false;       // placing every candidate as the check begins
  bool Replaced = false;       // a candidate was placed again since
  std::vector<TBroadEntry> Entries;  // by slot in List
  std::vector<TBroadSlot> Slots;     // by slot in List
  std::vector<uint32_t> Starts;      // by bucket: its first item in Items; one more at the end
  std::vector<TGridItem> Items;      // the grid built when the check began, bucket by bucket
  std::vector<int32_t> Buckets;      // by bucket: its last node in Nodes, -1 when none (while Nodes is not empty)
  std::vector<TGridNode> Nodes;
  std::vector<TGridNode> Everywhere;  // tested by every model
  // Slots whose cached shape was out of date when placed, by style: those
  // the check's tested models may still reach, and those only the stop
  // response's re-test still reaches (before RangeStart, or inactive).
  std::vector<int32_t> Unrefreshed[CollisionStyleCount];
  std::vector<int32_t> Behind[CollisionStyleCount];
  // Active counted candidates from RangeStart on, by style, and the styles
  // that have any (bit by style).
  int32_t ActiveByStyle[CollisionStyleCount] = {};
  uint8_t ActiveStyles = 0;
  // The styles whose Unrefreshed list is not empty (bit by style).
  uint8_t UnrefreshedStyles = 0;
  std::vector<int32_t> Candidates;  // the result of a query, ascending
  std::vector<uint32_t> Seen;       // by slot: the query that found it
  uint32_t Query = 0;
  std::vector<float> Sizes;         // scratch for the cell size
  TModelList Touched;
};

// Places every model of `list` for a check at application time `time`.
// The first active tested model, of style `firstStyle`, tests the
// candidates from slot `firstReach` on (none: a style above 4).
void BeginBroadPhase(TBroadPhase& phase, TModelList& list, bool sameList, float time, uint8_t firstStyle,
                     int32_t firstReach);

// Before each tested model: candidates from slot `first` on are tested,
// and models the last reactions spawned are placed. Inline, like the
// checks below, since it runs for every tested model and mostly has
// nothing to do.
void AdvanceBroadPhaseFully(TBroadPhase& phase, int32_t first);
inline void AdvanceBroadPhase(TBroadPhase& phase, int32_t first) {
  if (first > phase.RangeStart || static_cast<int32_t>(phase.Entries.size()) < phase.List->Count)
    AdvanceBroadPhaseFully(phase, first);
}

// The styles a model of a's style has a test with (bit by style).
inline uint8_t StylesTestedBy(const TModel* a) {
  return a->CollisionShape < CollisionStyleCount ? StyleTestMasks[a->CollisionShape] : 0;
}

// Whether a model of a's style has a test with an active candidate placed
// by its shape (from RangeStart on): then testing every candidate would
// bring a's cached shape up to date.
inline bool MeetsCandidates(const TBroadPhase& phase, const TModel* a) {
  return (StylesTestedBy(a) & phase.ActiveStyles) != 0;
}

// Fills Candidates with the slots from `first` on (and `own`, when not -1)
// whose shapes may touch a's. False when a's shape has no bounds small
// enough to look up: then every candidate has to be tested.
bool FindCandidates(TBroadPhase& phase, TModel* a, int32_t first, int32_t own);

// Brings up to date, as tests of a would have, the cached shapes of the
// candidates that were not found: active ones from slot `first` on.
void RefreshUntestedStyles(TBroadPhase& phase, uint8_t styles, int32_t first);
inline void RefreshUntested(TBroadPhase& phase, const TModel* a, int32_t first) {
  const uint8_t styles = StylesTestedBy(a) & phase.UnrefreshedStyles;
  if (styles) RefreshUntestedStyles(phase, styles, first);
}

// The same for the stop response's re-test, which stopped at slot `end`
// and passes inactive candidates too.
void RefreshUntestedBefore(TBroadPhase& phase, TModel* a, int32_t end);

// Places the models of Touched again (the tested model is among them once
// it reacted); empties Touched.
void ReplaceTouched(TBroadPhase& phase);

}  // namespace vanu
