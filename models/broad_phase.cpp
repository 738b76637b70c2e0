#include "models/broad_phase.h"

#include <algorithm>
#include <cmath>

#include "models/collision_shape.h"
#include "models/models.h"

namespace vanu {

namespace {

// A shape over more cells than this is tested by every model. A tested
// model whose bounds cover more than QueryCellLimit cells tests every
// candidate instead of looking them up.
constexpr int64_t PlacedCellLimit = 16;
constexpr int64_t QueryCellLimit = 1024;
// Cell numbers stay far from overflowing.
constexpr float CellNumberLimit = 1 << 30;

struct TCellRange {
  int32_t X0, Y0, X1, Y1;
};

// Whether a coordinate in cells has a cell number far from overflowing.
bool NearEnough(float v) { return std::fabs(v) < CellNumberLimit; }

// The cell number of a coordinate: the floor of v by a conversion toward
// zero, stepped down for negative fractions (std::floor is a library call on
// the target's base instruction set, and every placed shape and query needs
// four).
int32_t CellNumber(float v) {
  const auto cell = static_cast<int32_t>(v);
  return cell - static_cast<int32_t>(static_cast<float>(cell) > v);
}

// False when a cell number would be too far out or the cells are more than
// `limit`. The four range tests are combined without branches: they almost
// always pass.
bool CellsOf(const TBroadPhase& phase, const float bounds[4], int64_t limit, TCellRange& cells) {
  const float inverse = phase.InverseCell;
  const float x0 = bounds[0] * inverse, y0 = bounds[1] * inverse;
  const float x1 = bounds[2] * inverse, y1 = bounds[3] * inverse;
  if (!(NearEnough(x0) & NearEnough(y0) & NearEnough(x1) & NearEnough(y1))) return false;
  cells = {CellNumber(x0), CellNumber(y0), CellNumber(x1), CellNumber(y1)};
  return int64_t{cells.X1 - cells.X0 + 1} * (cells.Y1 - cells.Y0 + 1) <= limit;
}

// Calls visit(bucket, x, y) for every cell of the range. Cells side by side
// in x share neighbouring buckets, so that a query over a row of cells
// reads one stretch of Items.
template <class TVisit>
void ForEachCell(const TBroadPhase& phase, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TVisit visit) {
  const uint32_t mask = phase.BucketMask;
  for (int32_t y = y0; y <= y1; ++y) {
    const uint32_t row = static_cast<uint32_t>(y) * 0x9E3779B1u;
    for (int32_t x = x0; x <= x1; ++x) visit((static_cast<uint32_t>(x) + row) & mask, x, y);
  }
}

// Cells about three times the median shape, so that most shapes stand in
// one to four cells (mostly one or two) and a tested model looks at few,
// each holding a few candidates; larger shapes stand in more
// cells, the largest everywhere. The median of an even sample of at most
// SizeSample candidates is as good a guide as the median of all.
void ChooseCellSize(TBroadPhase& phase) {
  constexpr int32_t SizeSample = 255;
  phase.Sizes.clear();
  const TModelList& list = *phase.List;
  const int32_t stride = list.Count / SizeSample + 1;
  for (int32_t i = 0; i < list.Count; i += stride) {
    float b[4];
    if (ShapeBounds(list.Items[i], phase.Time, b)) phase.Sizes.push_back(std::max(b[2] - b[0], b[3] - b[1]));
  }
  phase.InverseCell = 1;
  if (phase.Sizes.empty()) return;
  auto middle = phase.Sizes.begin() + static_cast<std::ptrdiff_t>(phase.Sizes.size() / 2);
  std::nth_element(phase.Sizes.begin(), middle, phase.Sizes.end());
  const float inverse = (1.0f / 3) / *middle;
  if (std::isfinite(inverse) && inverse > 0) phase.InverseCell = inverse;
}

void Uncount(TBroadPhase& phase, TBroadSlot& state) {
  if (!state.Counted) return;
  if (--phase.ActiveByStyle[state.CountedStyle] == 0) phase.ActiveStyles &= ~(1u << state.CountedStyle);
  state.Counted = false;
}

// Counts an active candidate of the slot that tested models still reach.
void Count(TBroadPhase& phase, TBroadSlot& state, const TModel* model, int32_t slot) {
  if (slot < phase.RangeStart || !model->Active) return;
  state.Counted = true;
  state.CountedStyle = model->CollisionShape;
  if (phase.ActiveByStyle[state.CountedStyle]++ == 0) phase.ActiveStyles |= 1u << state.CountedStyle;
}

// Keeps UnrefreshedStyles in step with the style's Unrefreshed list.
void NoteUnrefreshed(TBroadPhase& phase, uint8_t style) {
  const auto bit = static_cast<uint8_t>(1u << style);
  phase.UnrefreshedStyles = phase.Unrefreshed[style].empty() ? phase.UnrefreshedStyles & ~bit
                                                              : phase.UnrefreshedStyles | bit;
}

void AddNode(TBroadPhase& phase, int32_t slot, uint32_t bucket, int32_t x, int32_t y) {
  // The chains start empty with the check's first node: most checks place
  // nothing after they begin.
  if (phase.Nodes.empty()) phase.Buckets.assign(phase.Starts.size() - 1, -1);
  int32_t& head = phase.Buckets[bucket];
  phase.Nodes.push_back({slot, phase.Entries[slot].Version, x, y, head});
  head = static_cast<int32_t>(phase.Nodes.size() - 1);
}

// Where the model stands now.
uint8_t Locate(const TBroadPhase& phase, const TModel* model, TCellRange& cells, float bounds[4]) {
  if (model->CollisionShape >= CollisionStyleCount) return bpNowhere;
  if (model->SpawnedByReference) return bpEverywhere;
  if (!ShapeBounds(model, phase.Time, bounds) || !CellsOf(phase, bounds, PlacedCellLimit, cells)) return bpEverywhere;
  return bpGrid;
}

bool SameCells(const TBroadEntry& entry, const TCellRange& cells) {
  return entry.Cells[0] == cells.X0 && entry.Cells[1] == cells.Y0 && entry.Cells[2] == cells.X1 &&
         entry.Cells[3] == cells.Y1;
}

// Places the model of the slot as it stands, dropping its earlier place
// when it changed; counts it and notes an out-of-date cached shape. While
// the check begins, grid places only count their items: BuildGrid lays
// them out once every candidate is placed.
void Place(TBroadPhase& phase, int32_t slot) {
  TBroadSlot& state = phase.Slots[static_cast<size_t>(slot)];
  const TModel* model = phase.List->Items[slot];
  Uncount(phase, state);
  // A model whose lists ran but whose cached shape and style stayed as they
  // were placed keeps its place: only whether it counts can have changed.
  // Only a model not yet tested in this check is sure to have kept its
  // cached shape: the stop response recomputes the tested model's.
  if (state.FromCache && slot >= phase.RangeStart && model->Shape.Time == phase.Time &&
      model->CollisionShape == state.Style && !model->SpawnedByReference) {
    Count(phase, state, model, slot);
    return;
  }
  TBroadEntry& entry = phase.Entries[static_cast<size_t>(slot)];
  TCellRange cells{};
  float bounds[4] = {};
  const uint8_t place = Locate(phase, model, cells, bounds);
  // Grid items hold the bounds they were placed with: new bounds, even in
  // the same cells, place the model anew.
  const bool moved = place != state.Place ||
                     (place == bpGrid && (!SameCells(entry, cells) || !std::equal(bounds, bounds + 4, entry.Bounds)));
  if (moved) {
    phase.Replaced = phase.Replaced || !phase.Building;
    ++entry.Version;
    state.Place = place;
    std::copy(bounds, bounds + 4, entry.Bounds);
    if (place == bpEverywhere) phase.Everywhere.push_back({slot, entry.Version, 0, 0, -1});
    if (place == bpGrid) {
      entry.Cells[0] = cells.X0, entry.Cells[1] = cells.Y0, entry.Cells[2] = cells.X1, entry.Cells[3] = cells.Y1;
      if (phase.Building) {
        uint32_t* counts = phase.Starts.data();
        ForEachCell(phase, cells.X0, cells.Y0, cells.X1, cells.Y1,
                    [counts](uint32_t bucket, int32_t, int32_t) { ++counts[bucket]; });
      } else {
        ForEachCell(phase, cells.X0, cells.Y0, cells.X1, cells.Y1,
                    [&phase, slot](uint32_t bucket, int32_t x, int32_t y) { AddNode(phase, slot, bucket, x, y); });
      }
    }
  }
  state.Style = model->CollisionShape;
  state.FromCache = place == bpGrid && model->Shape.Time == phase.Time;
  if (place == bpNowhere || model->SpawnedByReference) return;
  Count(phase, state, model, slot);
  if (place == bpGrid && !state.FromCache) {
    (slot < phase.RangeStart ? phase.Behind : phase.Unrefreshed)[model->CollisionShape].push_back(slot);
    NoteUnrefreshed(phase, model->CollisionShape);
  }
}

void AddEntry(TBroadPhase& phase) {
  const auto slot = static_cast<int32_t>(phase.Entries.size());
  TModel* model = phase.List->Items[slot];
  phase.Entries.push_back({});
  phase.Slots.push_back({});
  phase.Seen.push_back(0);
  model->BroadPhaseIndex = slot;
  Place(phase, slot);
}

// Lays out the items counted by bucket: a counting sort, each bucket's
// items in slot order.
void BuildGrid(TBroadPhase& phase) {
  std::vector<uint32_t>& starts = phase.Starts;
  for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
  phase.Items.resize(starts.back());
  uint32_t* ends = starts.data();
  TGridItem* items = phase.Items.data();
  for (auto slot = static_cast<int32_t>(phase.Entries.size()); slot-- > 0;) {
    if (phase.Slots[static_cast<size_t>(slot)].Place != bpGrid) continue;
    const TBroadEntry& entry = phase.Entries[static_cast<size_t>(slot)];
    const TGridItem placed{{entry.Bounds[0], entry.Bounds[1], entry.Bounds[2], entry.Bounds[3]}, slot};
    ForEachCell(phase, entry.Cells[0], entry.Cells[1], entry.Cells[2], entry.Cells[3],
                [ends, items, &placed](uint32_t bucket, int32_t, int32_t) { items[--ends[bucket]] = placed; });
  }
}

// The model's slot, or -1 when it has none in this check. A model held by
// another list (a tested model of another category) is told apart by its
// own fields, without a look into the list.
int32_t SlotOf(const TBroadPhase& phase, const TModel* model) {
  const int32_t slot = model->BroadPhaseIndex;
  const TModels* models = model->Collection;
  if (slot < 0 || slot >= static_cast<int32_t>(phase.Entries.size()) || !models || model->LiveCategory < 0 ||
      model->LiveCategory >= CategoryListCount(*models) ||
      models->CategoryLists[model->LiveCategory].get() != phase.List)
    return -1;
  return phase.List->Items[slot] == model ? slot : -1;
}

bool Overlap(const float* a, const float* b) {
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// Adds the slot to Candidates unless this query found it already.
void Found(TBroadPhase& phase, int32_t slot) {
  uint32_t& seen = phase.Seen[static_cast<size_t>(slot)];
  if (seen == phase.Query) return;
  seen = phase.Query;
  phase.Candidates.push_back(slot);
}

// A node of the grid (`bounds` given) or of Everywhere (null) whose entry
// may be a candidate.
void Consider(TBroadPhase& phase, const TGridNode& node, int32_t first, const float* bounds) {
  if (node.Entry < first) return;
  const TBroadEntry& entry = phase.Entries[node.Entry];
  if (node.Version != entry.Version) return;
  if (bounds && !Overlap(entry.Bounds, bounds)) return;
  Found(phase, node.Entry);
}

// The candidates in cell (x, y) whose bounds meet `bounds`.
void SearchCell(TBroadPhase& phase, uint32_t bucket, int32_t x, int32_t y, int32_t first, const float* bounds) {
  const uint32_t end = phase.Starts[bucket + 1];
  for (uint32_t k = phase.Starts[bucket]; k < end; ++k) {
    const TGridItem& item = phase.Items[k];
    if (item.Entry < first || !Overlap(item.Bounds, bounds)) continue;
    if (!phase.Replaced || phase.Entries[static_cast<size_t>(item.Entry)].Version == FirstVersion)
      Found(phase, item.Entry);
  }
  if (phase.Nodes.empty()) return;
  for (int32_t n = phase.Buckets[bucket]; n >= 0; n = phase.Nodes[static_cast<size_t>(n)].Next) {
    const TGridNode& node = phase.Nodes[static_cast<size_t>(n)];
    if (node.CellX == x && node.CellY == y) Consider(phase, node, first, bounds);
  }
}

void NextQuery(TBroadPhase& phase) {
  if (++phase.Query == 0) {
    std::fill(phase.Seen.begin(), phase.Seen.end(), 0);
    phase.Query = 1;
  }
}

// Refreshes the out-of-date cached shapes of the slots that `due` selects,
// forgetting slots that are up to date or of another style. With `behind`,
// moves slots before RangeStart there.
template <class TDue>
void RefreshStyle(TBroadPhase& phase, std::vector<int32_t>& slots, uint8_t style, std::vector<int32_t>* behind,
                  TDue due) {
  for (size_t i = 0; i < slots.size();) {
    const int32_t slot = slots[i];
    TModel* model = phase.List->Items[slot];
    const bool current = model->CollisionShape != style || model->Shape.Time == phase.Time;
    // A slot that no tested model can reach any more waits for the stop
    // response's re-test only; a removed model made live again is placed
    // again, which notes it here anew.
    if (!current && behind && (slot < phase.RangeStart || !model->Active)) {
      behind->push_back(slot);
    } else if (!current && !due(slot, model)) {
      ++i;
      continue;
    } else if (!current) {
      UpdateCollisionShape(model);
    }
    slots[i] = slots.back();
    slots.pop_back();
  }
}

}  // namespace

void BeginBroadPhase(TBroadPhase& phase, TModelList& list, bool sameList, float time, uint8_t firstStyle,
                     int32_t firstReach) {
  phase.Engaged = true;
  phase.List = &list;
  phase.SameList = sameList;
  phase.Time = time;
  phase.RangeStart = 0;
  phase.Entries.clear();
  phase.Slots.clear();
  phase.Seen.clear();
  phase.Nodes.clear();
  phase.Everywhere.clear();
  phase.Replaced = false;
  for (std::vector<int32_t>& slots : phase.Unrefreshed) slots.clear();
  for (std::vector<int32_t>& slots : phase.Behind) slots.clear();
  std::fill(std::begin(phase.ActiveByStyle), std::end(phase.ActiveByStyle), 0);
  phase.ActiveStyles = 0;
  phase.UnrefreshedStyles = 0;
  phase.Touched.Clear();
  ChooseCellSize(phase);
  size_t buckets = 16;
  while (buckets < 2 * static_cast<size_t>(list.Count)) buckets *= 2;
  phase.Starts.assign(buckets + 1, 0);
  phase.BucketMask = static_cast<uint32_t>(buckets - 1);
  // The first tested model's tests come before any reaction, so the
  // shapes they would bring up to date are brought up to date here, in the
  // same pass that places them.
  phase.Building = true;
  const auto count = static_cast<size_t>(list.Count);
  phase.Entries.resize(count);
  phase.Slots.resize(count);
  phase.Seen.resize(count);
  for (int32_t slot = 0; slot < list.Count; ++slot) {
    if (slot + ShapePrefetchDistance < list.Count) PrefetchShapeFields(list.Items[slot + ShapePrefetchDistance]);
    TModel* model = list.Items[slot];
    if (slot >= firstReach && model->Active && StylesHaveTest(firstStyle, model->CollisionShape))
      UpdateCollisionShapeAt(model, time);
    model->BroadPhaseIndex = slot;
    Place(phase, slot);
  }
  phase.Building = false;
  BuildGrid(phase);
}

void AdvanceBroadPhaseFully(TBroadPhase& phase, int32_t first) {
  const auto placed = static_cast<int32_t>(phase.Entries.size());
  for (int32_t slot = phase.RangeStart; slot < first && slot < placed; ++slot)
    Uncount(phase, phase.Slots[static_cast<size_t>(slot)]);
  phase.RangeStart = std::max(phase.RangeStart, first);
  while (static_cast<int32_t>(phase.Entries.size()) < phase.List->Count) AddEntry(phase);
}

bool FindCandidates(TBroadPhase& phase, TModel* a, int32_t first, int32_t own) {
  phase.Candidates.clear();
  if (a->CollisionShape >= CollisionStyleCount) return true;  // tests nothing
  float bounds[4];
  TCellRange cells;
  if (!ShapeBounds(a, phase.Time, bounds) || !CellsOf(phase, bounds, QueryCellLimit, cells)) return false;
  NextQuery(phase);
  ForEachCell(phase, cells.X0, cells.Y0, cells.X1, cells.Y1, [&phase, first, &bounds](uint32_t bucket, int32_t x, int32_t y) {
    SearchCell(phase, bucket, x, y, first, bounds);
  });
  for (const TGridNode& node : phase.Everywhere) Consider(phase, node, first, nullptr);
  if (own >= 0 && phase.Seen[own] != phase.Query) phase.Candidates.push_back(own);
  if (phase.Candidates.size() > 1) std::sort(phase.Candidates.begin(), phase.Candidates.end());
  return true;
}

void RefreshUntestedStyles(TBroadPhase& phase, uint8_t styles, int32_t first) {
  for (uint8_t style = 0; style < CollisionStyleCount; ++style) {
    if (!((styles >> style) & 1)) continue;
    RefreshStyle(phase, phase.Unrefreshed[style], style, &phase.Behind[style],
                 [first](int32_t slot, const TModel* m) { return slot >= first && m->Active; });
    NoteUnrefreshed(phase, style);
  }
}

void RefreshUntestedBefore(TBroadPhase& phase, TModel* a, int32_t end) {
  auto due = [end](int32_t slot, const TModel*) { return slot < end; };
  for (uint8_t style = 0; style < CollisionStyleCount; ++style) {
    if (!StylesHaveTest(a->CollisionShape, style)) continue;
    RefreshStyle(phase, phase.Unrefreshed[style], style, nullptr, due);
    NoteUnrefreshed(phase, style);
    RefreshStyle(phase, phase.Behind[style], style, nullptr, due);
  }
}

void ReplaceTouched(TBroadPhase& phase) {
  for (int32_t i = 0; i < phase.Touched.Count; ++i) {
    const int32_t slot = SlotOf(phase, phase.Touched.Items[i]);
    if (slot >= 0) Place(phase, slot);
  }
  phase.Touched.Clear();
}

}  // namespace vanu
