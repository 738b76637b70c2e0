#include "models/broad_phase.h"

#include <algorithm>
#include <cmath>

#include "models/collision_shape.h"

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

bool CellsOf(const TBroadPhase& phase, const float bounds[4], int64_t limit, TCellRange& cells) {
  int32_t c[4];
  for (int i = 0; i < 4; ++i) {
    const float cell = std::floor(bounds[i] * phase.InverseCell);
    if (!(std::fabs(cell) < CellNumberLimit)) return false;
    c[i] = static_cast<int32_t>(cell);
  }
  cells = {c[0], c[1], c[2], c[3]};
  return int64_t{cells.X1 - cells.X0 + 1} * (cells.Y1 - cells.Y0 + 1) <= limit;
}

uint32_t BucketOf(const TBroadPhase& phase, int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) & phase.BucketMask;
}

// Cells about twice the median shape, so that most shapes stand in one to
// four cells and a tested model looks at few; larger shapes stand in more
// cells, the largest everywhere. Keeps every candidate's bounds in Bounds.
void ChooseCellSize(TBroadPhase& phase) {
  phase.Sizes.clear();
  phase.Bounds.clear();
  const TModelList& list = *phase.List;
  for (int32_t i = 0; i < list.Count; ++i) {
    TBroadBounds b;
    b.Finite = ShapeBounds(list.Items[i], phase.Time, b.Values);
    phase.Bounds.push_back(b);
    if (b.Finite) phase.Sizes.push_back(std::max(b.Values[2] - b.Values[0], b.Values[3] - b.Values[1]));
  }
  phase.InverseCell = 1;
  if (phase.Sizes.empty()) return;
  auto middle = phase.Sizes.begin() + static_cast<std::ptrdiff_t>(phase.Sizes.size() / 2);
  std::nth_element(phase.Sizes.begin(), middle, phase.Sizes.end());
  const float inverse = 0.5f / *middle;
  if (std::isfinite(inverse) && inverse > 0) phase.InverseCell = inverse;
}

void Uncount(TBroadPhase& phase, TBroadEntry& entry) {
  if (!entry.Counted) return;
  --phase.ActiveByStyle[entry.CountedStyle];
  entry.Counted = false;
}

void AddNode(TBroadPhase& phase, int32_t slot, int32_t x, int32_t y) {
  int32_t& head = phase.Buckets[BucketOf(phase, x, y)];
  phase.Nodes.push_back({slot, phase.Entries[slot].Version, x, y, head});
  head = static_cast<int32_t>(phase.Nodes.size() - 1);
}

// Where the model stands now; `known` holds its bounds when they are
// already computed.
uint8_t Locate(const TBroadPhase& phase, const TModel* model, const TBroadBounds* known, TCellRange& cells,
               float placed[4]) {
  if (model->CollisionShape >= CollisionStyleCount) return bpNowhere;
  if (model->SpawnedByReference) return bpEverywhere;
  TBroadBounds b;
  if (!known) b.Finite = ShapeBounds(model, phase.Time, b.Values);
  const TBroadBounds& bounds = known ? *known : b;
  if (!bounds.Finite || !CellsOf(phase, bounds.Values, PlacedCellLimit, cells)) return bpEverywhere;
  std::copy(bounds.Values, bounds.Values + 4, placed);
  return bpGrid;
}

bool SameCells(const TBroadEntry& entry, const TCellRange& cells) {
  return entry.Cells[0] == cells.X0 && entry.Cells[1] == cells.Y0 && entry.Cells[2] == cells.X1 &&
         entry.Cells[3] == cells.Y1;
}

// Places the model of the slot as it stands, dropping its earlier place
// when it changed; counts it and notes an out-of-date cached shape.
void Place(TBroadPhase& phase, int32_t slot, const TBroadBounds* known) {
  TBroadEntry& entry = phase.Entries[slot];
  TModel* model = entry.Model;
  Uncount(phase, entry);
  TCellRange cells{};
  const uint8_t place = Locate(phase, model, known, cells, entry.Bounds);
  const bool moved = place != entry.Place || (place == bpGrid && !SameCells(entry, cells));
  if (moved) {
    ++entry.Version;
    entry.Place = place;
    if (place == bpEverywhere) phase.Everywhere.push_back({slot, entry.Version, 0, 0, -1});
    if (place == bpGrid) {
      entry.Cells[0] = cells.X0, entry.Cells[1] = cells.Y0, entry.Cells[2] = cells.X1, entry.Cells[3] = cells.Y1;
      for (int32_t y = cells.Y0; y <= cells.Y1; ++y)
        for (int32_t x = cells.X0; x <= cells.X1; ++x) AddNode(phase, slot, x, y);
    }
  }
  if (place == bpNowhere || model->SpawnedByReference) return;
  if (slot >= phase.RangeStart && model->Active) {
    entry.Counted = true;
    entry.CountedStyle = model->CollisionShape;
    ++phase.ActiveByStyle[entry.CountedStyle];
  }
  if (place == bpGrid && model->Shape.Time != phase.Time)
    (slot < phase.RangeStart ? phase.Behind : phase.Unrefreshed)[model->CollisionShape].push_back(slot);
}

void AddEntry(TBroadPhase& phase, const TBroadBounds* known) {
  const auto slot = static_cast<int32_t>(phase.Entries.size());
  TModel* model = phase.List->Items[slot];
  phase.Entries.push_back({});
  phase.Entries.back().Model = model;
  phase.Seen.push_back(0);
  model->BroadPhaseIndex = slot;
  Place(phase, slot, known);
}

void PlaceAgain(TBroadPhase& phase, TModel* model) {
  const int32_t slot = model->BroadPhaseIndex;
  if (slot >= 0 && slot < static_cast<int32_t>(phase.Entries.size()) && phase.Entries[slot].Model == model)
    Place(phase, slot, nullptr);
}

// A node of the grid (`bounds` given) or of Everywhere (null) whose entry
// may be a candidate.
void Consider(TBroadPhase& phase, const TGridNode& node, int32_t first, const float* bounds) {
  if (node.Entry < first) return;
  const TBroadEntry& entry = phase.Entries[node.Entry];
  if (node.Version != entry.Version) return;
  if (bounds && !(entry.Bounds[0] <= bounds[2] && bounds[0] <= entry.Bounds[2] && entry.Bounds[1] <= bounds[3] &&
                  bounds[1] <= entry.Bounds[3]))
    return;
  uint32_t& seen = phase.Seen[node.Entry];
  if (seen == phase.Query) return;
  seen = phase.Query;
  phase.Candidates.push_back(node.Entry);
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
    TModel* model = phase.Entries[slot].Model;
    const bool current = model->CollisionShape != style || model->Shape.Time == phase.Time;
    if (!current && behind && slot < phase.RangeStart) {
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

void BeginBroadPhase(TBroadPhase& phase, TModelList& list, bool sameList, float time) {
  phase.Engaged = true;
  phase.List = &list;
  phase.SameList = sameList;
  phase.Time = time;
  phase.RangeStart = 0;
  phase.Entries.clear();
  phase.Seen.clear();
  phase.Nodes.clear();
  phase.Everywhere.clear();
  for (std::vector<int32_t>& slots : phase.Unrefreshed) slots.clear();
  for (std::vector<int32_t>& slots : phase.Behind) slots.clear();
  std::fill(std::begin(phase.ActiveByStyle), std::end(phase.ActiveByStyle), 0);
  phase.Touched.Clear();
  ChooseCellSize(phase);
  size_t buckets = 16;
  while (buckets < 4 * static_cast<size_t>(list.Count)) buckets *= 2;
  phase.Buckets.assign(buckets, -1);
  phase.BucketMask = static_cast<uint32_t>(buckets - 1);
  for (int32_t slot = 0; slot < list.Count; ++slot) AddEntry(phase, &phase.Bounds[static_cast<size_t>(slot)]);
}

void AdvanceBroadPhase(TBroadPhase& phase, int32_t first) {
  const auto placed = static_cast<int32_t>(phase.Entries.size());
  for (int32_t slot = phase.RangeStart; slot < first && slot < placed; ++slot)
    Uncount(phase, phase.Entries[slot]);
  phase.RangeStart = std::max(phase.RangeStart, first);
  while (static_cast<int32_t>(phase.Entries.size()) < phase.List->Count) AddEntry(phase, nullptr);
}

bool FindCandidates(TBroadPhase& phase, TModel* a, int32_t first, int32_t own) {
  phase.Candidates.clear();
  if (a->CollisionShape >= CollisionStyleCount) return true;  // tests nothing
  float bounds[4];
  TCellRange cells;
  if (!ShapeBounds(a, phase.Time, bounds) || !CellsOf(phase, bounds, QueryCellLimit, cells)) return false;
  NextQuery(phase);
  for (int32_t y = cells.Y0; y <= cells.Y1; ++y)
    for (int32_t x = cells.X0; x <= cells.X1; ++x)
      for (int32_t n = phase.Buckets[BucketOf(phase, x, y)]; n >= 0; n = phase.Nodes[n].Next) {
        const TGridNode& node = phase.Nodes[n];
        if (node.CellX == x && node.CellY == y) Consider(phase, node, first, bounds);
      }
  for (const TGridNode& node : phase.Everywhere) Consider(phase, node, first, nullptr);
  if (own >= 0 && phase.Seen[own] != phase.Query) phase.Candidates.push_back(own);
  std::sort(phase.Candidates.begin(), phase.Candidates.end());
  return true;
}

void RefreshUntested(TBroadPhase& phase, TModel* a, int32_t first) {
  bool anyTest = false;
  for (uint8_t style = 0; style < CollisionStyleCount; ++style) {
    if (!StylesHaveTest(a->CollisionShape, style)) continue;
    anyTest = anyTest || phase.ActiveByStyle[style] > 0;
    RefreshStyle(phase, phase.Unrefreshed[style], style, &phase.Behind[style],
                 [first](int32_t slot, const TModel* m) { return slot >= first && m->Active; });
  }
  if (anyTest) UpdateCollisionShape(a);
}

void RefreshUntestedBefore(TBroadPhase& phase, TModel* a, int32_t end) {
  auto due = [end](int32_t slot, const TModel*) { return slot < end; };
  for (uint8_t style = 0; style < CollisionStyleCount; ++style) {
    if (!StylesHaveTest(a->CollisionShape, style)) continue;
    RefreshStyle(phase, phase.Unrefreshed[style], style, nullptr, due);
    RefreshStyle(phase, phase.Behind[style], style, nullptr, due);
  }
}

void ReplaceTouched(TBroadPhase& phase) {
  for (int32_t i = 0; i < phase.Touched.Count; ++i) PlaceAgain(phase, phase.Touched.Items[i]);
  phase.Touched.Clear();
}

}  // namespace vanu
