/*
 * Checks the variable and array components that compiled code reads and writes. The Arrays fixture
 * writes through ArrayWrite followed by a four-byte store, and reads through ArrayRead in value
 * form. Store gives an array persistent cells the way a loaded file would. The tests cover cell
 * layout, out-of-block indices, blocks made lazily on first use, the shared cell budget, the order
 * in which blocks are made, and cloning.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/command.h"
#include "expr/expr_fixture.h"

namespace vanu::test {
namespace {

class Arrays : public ExprTest {
 protected:
  TDefineArray* NewArray(uint8_t dimensions, int32_t e1, int32_t e2 = 0, int32_t e3 = 0) {
    auto* a = Make<TDefineArray>(86);
    a->Dimensions = dimensions;
    a->Extent1 = e1;
    a->Extent2 = e2;
    a->Extent3 = e3;
    return a;
  }

  // array[indices...] = value, by compiled code.
  void Write(TDefineArray* a, std::vector<int32_t> indices, int32_t value) {
    RunFresh([&](TCodeBuilder& c) {
      for (int32_t i : indices) c.Int(i);
      c.ArrayWrite(a).Int(value).Assign4().Return();
    });
  }
  int32_t Read(TDefineArray* a, std::vector<int32_t> indices) {
    return Evaluate([&](TCodeBuilder& c) {
             for (int32_t i : indices) c.Int(i);
             c.ArrayRead(a);
           })
        .I;
  }
  // Marks the array persistent and gives it a malloc'd copy of `cells` as its stored block of 4 *
  // cells.size() bytes.
  static void Store(TDefineArray* a, std::vector<int32_t> cells) {
    a->Persistent = 255;
    a->StoredValues.Size = static_cast<int32_t>(4 * cells.size());
    a->StoredValues.Data = static_cast<uint8_t*>(std::malloc(a->StoredValues.Size));
    std::memcpy(a->StoredValues.Data, cells.data(), a->StoredValues.Size);
  }
};

// The last index varies fastest. For {5, 3} with E2 = 4 the cell is 5 * 4 + 3 = 23, and for {1, 2,
// 3} with E2 = 3 and E3 = 4 it is 1 * 12 + 2 * 4 + 3 = 23. Only the chosen cell may change; every
// other cell must stay 0.
TEST_F(Arrays, LayoutsPutTheLastIndexFastest) {
  struct TCase {
    uint8_t Dimensions;
    int32_t E1, E2, E3;
    std::vector<int32_t> Indices;
    int32_t Cells, Cell;
  } cases[] = {
      {0, 5, 0, 0, {4}, 5, 4},
      {1, 6, 4, 0, {5, 3}, 30, 23},
      {2, 2, 3, 4, {1, 2, 3}, 40, 23},
      {3, 6, 4, 0, {5, 3}, 30, 23},  // above 2: two indices, as for two dimensions
  };
  for (const TCase& t : cases) {
    TDefineArray* a = NewArray(t.Dimensions, t.E1, t.E2, t.E3);
    EXPECT_EQ(Read(a, t.Indices), 0);
    Write(a, t.Indices, 99);
    ASSERT_EQ(ArrayCellCount(*a), t.Cells);
    for (int32_t i = 0; i < t.Cells; ++i) EXPECT_EQ(ArrayData(*a)[i], i == t.Cell ? 99u : 0u) << "cell " << i;
    EXPECT_EQ(Read(a, t.Indices), 99);
  }
}

TEST_F(Arrays, IndicesOutsideTheBlockReadZeroAndWriteNowhere) {
  TDefineArray* a = NewArray(1, 2, 2);  // 6 cells, 4 addressed
  // Indices {0, i} reach all six cells as i runs from 0 to 5, so the bounds check is made on the
  // combined cell rather than on each index.
  for (int32_t i = 0; i < 6; ++i) Write(a, {0, i}, i + 1);
  // {3, 0} lands on cell 6 and {-1, 0} on a negative cell, so both fall outside like the others.
  // Writes to them go nowhere and reads give 0.
  const std::vector<std::vector<int32_t>> outside = {{0, 6}, {0, -1}, {3, 0}, {-1, 0}, {INT32_MAX, INT32_MAX}};
  for (const auto& indices : outside) {
    Write(a, indices, 77);
    EXPECT_EQ(Read(a, indices), 0);
  }
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(ArrayData(*a)[i], uint32_t(i + 1));

  // A negative extent gives an array of zero cells. Writes to it are dropped and reads give 0.
  TDefineArray* empty = NewArray(0, -4);
  Write(empty, {0}, 5);
  EXPECT_EQ(Read(empty, {0}), 0);
  EXPECT_EQ(ArrayCellCount(*empty), 0);
}

TEST_F(Arrays, PersistentCellsStartStoredAndMayBeShort) {
  TDefineArray* a = NewArray(0, 5);
  Store(a, {10, 20, 30, 40, 50});
  EXPECT_EQ(Read(a, {2}), 30);
  // The write and the read run in one list, so the read sees the -5 just stored into the
  // persistent block.
  TCell r = Evaluate([&](TCodeBuilder& c) {
    c.Int(4).ArrayWrite(a).Int(-5).Assign4();
    c.Int(4).ArrayRead(a);
  });
  EXPECT_EQ(r.I, -5);

  TDefineArray* shortBlock = NewArray(0, 5);
  Store(shortBlock, {1, 2});
  EXPECT_EQ(Read(shortBlock, {1}), 2);
  // The stored block holds only two cells, so index 3 lies outside it even though Extent1 is 5.
  // The write is dropped and the read gives 0.
  Write(shortBlock, {3}, 9);
  EXPECT_EQ(Read(shortBlock, {3}), 0);

  TDefineArray* unstored = NewArray(0, 3);  // persistent without stored cells: made now
  unstored->Persistent = 255;
  Write(unstored, {2}, 8);
  // 3 cells * 4 bytes = 12.
  EXPECT_EQ(unstored->StoredValues.Size, 12);
  EXPECT_EQ(Read(unstored, {2}), 8);
}

TEST_F(Arrays, TheBlockIsMadeOnceFromTheSizesOfFirstUse) {
  TDefineArray* a = NewArray(0, 2);
  Write(a, {1}, 4);
  a->Extent1 = 10;
  // The block was made at two cells on first use. Raising Extent1 changes the element count to 10
  // but not the block, so index 5 writes nowhere.
  Write(a, {5}, 4);
  EXPECT_EQ(ArrayCellCount(*a), 2);
  EXPECT_EQ(ArrayElementCount(*a), 10);
  EXPECT_EQ(Read(a, {5}), 0);

  TDefineArray* huge = NewArray(2, INT32_MAX, INT32_MAX, INT32_MAX);
  // The element count of three INT32_MAX extents is pinned at INT64_MAX instead of wrapping.
  // Asking for its data ends the process with code 1.
  EXPECT_EQ(ArrayElementCount(*huge), INT64_MAX);
  EXPECT_EXIT(ArrayData(*huge), testing::ExitedWithCode(1), "array of .* cells is too large");
}

// Blocks are made untouched (calloc), so even the full budget costs little.
TEST_F(Arrays, AllArraysTogetherStayWithinTheBudget) {
  // Quarter = 2^26 cells, so 4 * Quarter = 268435456 cells, the full budget named in the refusal
  // message.
  constexpr int32_t Quarter = int32_t{1} << 26;
  struct TCase {
    const char* Name;
    std::vector<int32_t> Cells;  // arrays made in this order
    int32_t FreedBeforeLast;     // the first arrays, destroyed before the last is made
    bool LastFits;
  } cases[] = {
      {"one array of the whole budget", {4 * Quarter}, 0, true},
      {"one cell past a full budget", {4 * Quarter, 1}, 0, false},
      {"small arrays adding up past it", {Quarter, Quarter, Quarter, Quarter, 1}, 0, false},
      {"freed arrays give their cells back", {2 * Quarter, 2 * Quarter, 2 * Quarter}, 1, true},
  };
  ASSERT_EQ(ArrayBudget.CellsInUse, 0);
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.Name);
    std::vector<TDefineArray*> arrays;
    for (int32_t cells : t.Cells) {
      // These arrays are made with MakeAs, not Make, so the loop destroys them itself. That lets
      // some be freed before the last block is made.
      arrays.push_back(MakeAs<TDefineArray>(86));
      arrays.back()->Extent1 = cells;
    }
    // Makes the block of every array but the last, charging their cells to the budget.
    for (size_t i = 0; i + 1 < arrays.size(); ++i) ArrayData(*arrays[i]);
    for (int32_t i = 0; i < t.FreedBeforeLast; ++i) DestroyComponent(arrays[i]);
    TDefineArray* last = arrays.back();
    if (t.LastFits) {
      ArrayData(*last);
      EXPECT_LE(ArrayBudget.CellsInUse, MaxTotalArrayCells);
    } else {
      // The refusal runs in a death-test child process, so the parent's budget is untouched and
      // the cleanup below still brings it back to 0.
      EXPECT_EXIT(ArrayData(*last), testing::ExitedWithCode(1),
                  "DefineArray.*: arrays together would hold more than 268435456 cells");
    }
    for (size_t i = t.FreedBeforeLast; i < arrays.size(); ++i) DestroyComponent(arrays[i]);
    EXPECT_EQ(ArrayBudget.CellsInUse, 0);
  }

  // A stored block counts from its first use, at the length it has.
  TDefineArray* kept = NewArray(0, 100);
  // Storing cells charges nothing. The first read charges the three stored cells, not the extent
  // of 100.
  Store(kept, {1, 2, 3});
  EXPECT_EQ(ArrayBudget.CellsInUse, 0);
  EXPECT_EQ(Read(kept, {0}), 1);
  EXPECT_EQ(ArrayBudget.CellsInUse, 3);
}

// A cell's address is taken where the code asks for it, before the value
// it receives is computed: when that value reads another array, the block
// of the array written to is made first, which decides the array that a
// full budget names.
TEST_F(Arrays, BlocksAreMadeInTheOrderTheCodeUsesThem) {
  auto* group = Make<TLogicalGroup>(0);
  TDefineArray* first = MakeAs<TDefineArray>(86, group->Commands);
  TDefineArray* second = MakeAs<TDefineArray>(86, group->Commands);
  first->Extent1 = second->Extent1 = 10;
  const struct {
    TDefineArray* Written;
    TDefineArray* Read;
    const char* Refused;
  } cases[] = {{first, second, "Commands\\[1\\]"}, {second, first, "Commands\\[0\\]"}};
  for (const auto& t : cases) {
    // The limit is set inside the death block, so only the child sees 15 cells. The written
    // array's 10 cells are charged first, so the read array's 10 push the total past the limit,
    // and the refusal names the read array by its position in Commands.
    EXPECT_EXIT(
        {
          ArrayBudget.Limit = 15;
          RunFresh([&](TCodeBuilder& c) { c.Int(0).ArrayWrite(t.Written).Int(1).ArrayRead(t.Read).Assign4().Return(); });
        },
        testing::ExitedWithCode(1), std::string(t.Refused) + " \\(DefineArray\\): arrays together");
  }
}

TEST_F(Arrays, ClonesCopyStoredCellsButNotTheRunTimeBlock) {
  auto* group = Make<TLogicalGroup>(0);
  auto* plain = MakeAs<TDefineArray>(86, group->Commands);
  auto* kept = MakeAs<TDefineArray>(86, group->Commands);
  auto* variable = MakeAs<TDefineVariable>(73, group->Commands);
  plain->Extent1 = kept->Extent1 = 3;
  Store(kept, {1, 2, 3});
  // On the persistent array the write lands in its stored cells, so the copy sees 6. On the plain
  // array it lands only in the run-time block, which the copy does not get.
  Write(plain, {1}, 6);
  Write(kept, {1}, 6);
  variable->Value = 2.5f;
  variable->IntValue = 3;

  auto* copy = static_cast<TLogicalGroup*>(Clone(group));
  Owned.push_back(copy);
  auto* plainCopy = static_cast<TDefineArray*>(copy->Commands->Get(0));
  auto* keptCopy = static_cast<TDefineArray*>(copy->Commands->Get(1));
  auto* variableCopy = static_cast<TDefineVariable*>(copy->Commands->Get(2));
  EXPECT_EQ(plainCopy->Block, nullptr);
  EXPECT_EQ(Read(plainCopy, {1}), 0);
  EXPECT_EQ(Read(keptCopy, {1}), 6);
  EXPECT_NE(keptCopy->StoredValues.Data, kept->StoredValues.Data);
  EXPECT_EQ(variableCopy->Value, 2.5f);
  EXPECT_EQ(variableCopy->IntValue, 3);
}

TEST_F(Arrays, NewVariablesReadZero) {
  TDefineVariable* v = Variable();
  EXPECT_EQ(Evaluate([&](TCodeBuilder& c) { c.Value(RefTo(v, "Value")); }).F, 0.0f);
  EXPECT_EQ(Evaluate([&](TCodeBuilder& c) { c.Value(RefTo(v, "IntValue")); }).I, 0);
  // Both value properties are marked NotStored, so a fresh variable starts at zero and does not
  // come from saved data.
  EXPECT_TRUE(PropertyNamed(v, "Value")->NotStored && PropertyNamed(v, "IntValue")->NotStored);
}

}  // namespace
}  // namespace vanu::test
