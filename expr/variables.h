// Variables and arrays: components that only hold values for compiled code.
// Code reaches a variable through property references to Value or IntValue,
// and an array's cells through TExpArrayRead / TExpArrayWrite.
#pragma once

#include <cstdint>

#include "core/component.h"
#include "expr/machine.h"

namespace vanu {

class TDefineVariableBase : public TJComponent {
 public:
  uint8_t ValueKind = 0;  // 0 float, 1 integer; kept, never consulted
  void DeclareProperties(TJPropertyList& list) override;
};

// Both values are run-time only: every variable starts at 0 after loading,
// and a copy made by Clone starts with the template's current values.
class TDefineVariable : public TDefineVariableBase {
 public:
  float Value = 0;
  int32_t IntValue = 0;
  void DeclareProperties(TJPropertyList& list) override;
};

// An array of 4-byte cells. Its block is made on first use from the sizes of
// that moment and never resized; its cells count against the budget of all
// arrays (MaxTotalArrayCells) from then until the array is destroyed. A
// persistent array keeps its cells in StoredValues (4 bytes per cell,
// little-endian), so they start with the stored values and are copied by
// Clone; any other array gets a run-time block of zeros, which copies do not
// inherit.
class TDefineArray : public TDefineVariableBase {
 public:
  uint8_t Dimensions = 0;  // 0 one dimension, 1 two, 2 three
  int32_t Extent1 = 0;
  int32_t Extent2 = 0;
  int32_t Extent3 = 0;
  uint8_t Persistent = 0;  // boolean
  TJBinary StoredValues{};

  // Run-time block of a non-persistent array; null until first use. Owned:
  // calloc'd when first used, freed by the destructor (a plain pointer, since
  // compiled code reads and writes the cells through it).
  uint32_t* Block = nullptr;
  int32_t BlockCount = 0;  // cells in Block
  // Cells this array holds against the budget: its run-time block's, and its
  // stored block's once used (Persistent may change at run time, so both).
  int64_t BudgetCells = 0;
  bool StoredBudgeted = false;  // the stored block is among BudgetCells

  ~TDefineArray() override;
  void DeclareProperties(TJPropertyList& list) override;
};

// Blocks are made with calloc; a size beyond this many cells ends the game
// with a FatalError rather than exhausting memory.
inline constexpr int64_t MaxArrayCells = int64_t{1} << 28;

// All arrays together hold at most this many cells (1 GiB): so one array of
// the largest size still fits, while a game that makes array after array (a
// model with arrays spawned every frame, say) ends with a message naming the
// array that went past it instead of exhausting the machine. Counted: blocks
// the player makes, and stored blocks (from the project or a copy) once used.
inline constexpr int64_t MaxTotalArrayCells = int64_t{1} << 28;

// The cells all arrays hold now, and how many they may (main thread only).
// A program that plays many games in a row under a sanitizer (the run
// fuzzer) lowers the limit so that no one game spends seconds filling arrays.
struct TArrayBudget {
  int64_t CellsInUse = 0;
  int64_t Limit = MaxTotalArrayCells;
};
extern TArrayBudget ArrayBudget;

// (Extent2 + 1) * Extent1 * (Extent3 + 1) from the current sizes, without
// overflow (saturating at INT64_MAX); negative when the sizes are.
int64_t ArrayElementCount(const TDefineArray& array);

// Cell 0 of the array's block, made (zero-filled) on this first request;
// ArrayCellCount gives the cells that block really holds, which is what
// every reader and writer must stay below: a persistent block that came
// from the project is used at whatever length it has.
uint32_t* ArrayData(TDefineArray& array);
int32_t ArrayCellCount(TDefineArray& array);

// The cell that indexCount indices address (indices[0] the first, pushed
// deepest), or null when the cell number lies outside the block. One index:
// x; two (y, x): y * Extent2 + x; three (z, y, x): z * Extent2 * Extent3 +
// y * Extent3 + x, in wrapping 32-bit arithmetic, with the current sizes.
uint32_t* ArrayElementAddress(TDefineArray& array, const TCell* indices, int32_t indexCount);

// The cell one index addresses when the array's own run-time block is made
// and holds it, else null: the machine reads and writes such cells inline
// and sends everything else (a block still to make, a persistent array, an
// index outside) to ArrayElementAddress. A block made for no cells has a
// BlockCount of 0, so it always goes the general way too.
inline uint32_t* ArrayCellInBlock(TDefineArray& array, uint32_t index) {
  return !array.Persistent && index < static_cast<uint32_t>(array.BlockCount) ? array.Block + index : nullptr;
}

// Indices an array instruction pops for a Dimensions value: 1, 2 or 3;
// values above 2 take two indices, as the addressing reads them.
int32_t ArrayIndexCount(uint8_t dimensions);

}  // namespace vanu
