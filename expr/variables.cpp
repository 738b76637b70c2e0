#include "expr/variables.h"

#include <cstdlib>
#include <string>

#include "core/component_path.h"
#include "core/fatal.h"

namespace vanu {

void TDefineVariableBase::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "ValueKind", OffsetOf(&ValueKind), pkByte);
}

void TDefineVariable::DeclareProperties(TJPropertyList& list) {
  TDefineVariableBase::DeclareProperties(list);
  AddProperty(list, "Value", OffsetOf(&Value), pkFloat).SetNotStored();
  AddProperty(list, "IntValue", OffsetOf(&IntValue), pkInteger).SetNotStored();
}

TArrayBudget ArrayBudget;

TDefineArray::~TDefineArray() {
  ArrayBudget.CellsInUse -= BudgetCells;
  std::free(Block);
}

void TDefineArray::DeclareProperties(TJPropertyList& list) {
  TDefineVariableBase::DeclareProperties(list);
  AddProperty(list, "Dimensions", OffsetOf(&Dimensions), pkByte);
  AddProperty(list, "Extent1", OffsetOf(&Extent1), pkInteger);
  AddProperty(list, "Extent2", OffsetOf(&Extent2), pkInteger);
  AddProperty(list, "Extent3", OffsetOf(&Extent3), pkInteger);
  AddProperty(list, "Persistent", OffsetOf(&Persistent), pkBoolean);
  AddProperty(list, "StoredValues", OffsetOf(&StoredValues), pkBinary);
}

int64_t ArrayElementCount(const TDefineArray& array) {
  int64_t count = 0;
  if (__builtin_mul_overflow(int64_t{array.Extent2} + 1, int64_t{array.Extent1}, &count) ||
      __builtin_mul_overflow(count, int64_t{array.Extent3} + 1, &count))
    return INT64_MAX;
  return count;
}

namespace {

// Adds `cells` of this array to the budget, or ends the game when all arrays
// together would go past it.
void Budget(TDefineArray& array, int64_t cells) {
  if (cells > ArrayBudget.Limit - ArrayBudget.CellsInUse)
    FatalError(DescribeComponent(&array) + ": arrays together would hold more than " +
               std::to_string(ArrayBudget.Limit) + " cells");
  ArrayBudget.CellsInUse += cells;
  array.BudgetCells += cells;
}

// A zero-filled block for the array's current element count (none for a
// count of 0 or less), counted against the budget. Always at least one cell
// is allocated, so that a block that exists is never null.
uint32_t* MakeBlock(TDefineArray& array, int32_t& cells) {
  const int64_t count = ArrayElementCount(array);
  if (count > MaxArrayCells)
    FatalError(DescribeComponent(&array) + ": an array of " + std::to_string(count) +
               " cells is too large (at most " + std::to_string(MaxArrayCells) + ")");
  const int32_t made = count > 0 ? static_cast<int32_t>(count) : 0;
  Budget(array, made);
  auto* block = static_cast<uint32_t*>(std::calloc(made > 0 ? made : 1, 4));
  if (!block) FatalError("out of memory for an array of " + std::to_string(made) + " cells");
  cells = made;
  return block;
}

// Whole cells in the block ArrayData returns.
int32_t BlockCells(const TDefineArray& array) {
  if (!array.Persistent) return array.BlockCount;
  return array.StoredValues.Size > 0 ? array.StoredValues.Size / 4 : 0;
}

// The stored block on its first use as the array's cells: made when the
// project brought none, otherwise counted as it is.
[[gnu::cold]] void UseStoredBlock(TDefineArray& array) {
  array.StoredBudgeted = true;
  if (array.StoredValues.Data) {
    Budget(array, BlockCells(array));
    return;
  }
  int32_t cells = 0;
  array.StoredValues.Data = reinterpret_cast<uint8_t*>(MakeBlock(array, cells));
  array.StoredValues.Size = 4 * cells;
}

}  // namespace

uint32_t* ArrayData(TDefineArray& array) {
  if (array.Persistent) {
    if (!array.StoredBudgeted) UseStoredBlock(array);
    return reinterpret_cast<uint32_t*>(array.StoredValues.Data);
  }
  if (!array.Block) array.Block = MakeBlock(array, array.BlockCount);
  return array.Block;
}

int32_t ArrayCellCount(TDefineArray& array) {
  ArrayData(array);
  return BlockCells(array);
}

int32_t ArrayIndexCount(uint8_t dimensions) { return dimensions == adOne ? 1 : dimensions == adThree ? 3 : 2; }

uint32_t* ArrayElementAddress(TDefineArray& array, const TCell* indices, int32_t indexCount) {
  // Wrapping unsigned arithmetic: defined for every index the game computes,
  // and exact for those inside the array.
  const uint32_t extent2 = static_cast<uint32_t>(array.Extent2);
  const uint32_t extent3 = static_cast<uint32_t>(array.Extent3);
  uint32_t cell = indices[0].U;
  if (indexCount == 2) cell = indices[0].U * extent2 + indices[1].U;
  if (indexCount == 3) cell = indices[0].U * extent2 * extent3 + indices[1].U * extent3 + indices[2].U;
  uint32_t* data = ArrayData(array);
  return cell < static_cast<uint32_t>(BlockCells(array)) ? data + cell : nullptr;
}

}  // namespace vanu
