// Runs one code list on the reference machine and on the real one from the
// same state and says what differs: the storage the code can reach (every
// property it names, the blocks of the arrays it uses), the random
// generator, ExpressionResult, the depth left behind, and every stack cell
// that was untouched or last written as a local or a saved frame base.
// Header-only so that the fuzz target can use it too.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "expr/compile.h"
#include "expr/machine.h"
#include "reference_machine.h"
#include "expr/variables.h"
#include "math/random.h"

namespace vanu::test {

// The bytes code may read or write, as (address, size).
inline std::vector<std::pair<uint8_t*, size_t>> ReachableStorage(const TCompiledCode& code) {
  std::vector<std::pair<uint8_t*, size_t>> ranges{{reinterpret_cast<uint8_t*>(&ExpressionMachine.DiscardedCell), 4}};
  for (const TInstruction& in : code.Instructions) {
    auto* address = static_cast<uint8_t*>(in.B.Address);
    if (in.Op == opLoad4 || in.Op == opPushAddress4) ranges.emplace_back(address, 4);
    if (in.Op == opLoad1 || in.Op == opPushAddress1) ranges.emplace_back(address, 1);
    if (in.Op == opArrayRead || in.Op == opArrayWrite) {
      TDefineArray& array = *in.B.Array;
      ranges.emplace_back(reinterpret_cast<uint8_t*>(ArrayData(array)), 4 * size_t(ArrayCellCount(array)));
    }
  }
  return ranges;
}

inline std::vector<uint8_t> Snapshot(const std::vector<std::pair<uint8_t*, size_t>>& ranges) {
  std::vector<uint8_t> bytes;
  for (const auto& [p, n] : ranges) bytes.insert(bytes.end(), p, p + n);
  bytes.resize(bytes.size() + 4);
  const uint32_t seed = RandomSeed.load();
  std::memcpy(bytes.data() + bytes.size() - 4, &seed, 4);
  return bytes;
}

inline void Restore(const std::vector<std::pair<uint8_t*, size_t>>& ranges, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  for (const auto& [p, n] : ranges) {
    std::memmove(p, bytes.data() + at, n);
    at += n;
  }
  uint32_t seed = 0;
  std::memcpy(&seed, bytes.data() + at, 4);
  RandomSeed.store(seed);
}

// Runs the non-empty, sound list on both machines; returns what differs, or
// "" when nothing does. `compared` is false when the reference needed more
// than `budget` instructions or read a stale cell (TReferenceRun); the real
// machine then does not run at all.
inline std::string RunBoth(TJComponentList* list, bool& compared, int64_t budget = 1000000) {
  const TCompiledCode& code = CompiledCode(list);
  const auto ranges = ReachableStorage(code);
  const std::vector<uint8_t> before = Snapshot(ranges);
  const TCell resultBefore = ExpressionMachine.ExpressionResult;
  static TReferenceRun r;
  std::memcpy(r.Stack, ExpressionMachine.ValueStack, sizeof r.Stack);
  std::memset(r.Written, 0, sizeof r.Written);
  compared = RunReference(code, r, budget) && !r.ReadStale;
  const std::vector<uint8_t> expected = Snapshot(ranges);
  Restore(ranges, before);
  if (!compared) return "";

  ExecuteCode(list);
  std::string fault;
  const std::vector<uint8_t> actual = Snapshot(ranges);
  size_t at = 0;
  for (const auto& [p, n] : ranges) {
    if (std::memcmp(actual.data() + at, expected.data() + at, n) != 0)
      fault += "the storage at " + std::to_string(reinterpret_cast<uintptr_t>(p)) + " differs; ";
    at += n;
  }
  if (std::memcmp(actual.data() + at, expected.data() + at, 4) != 0) fault += "the random generator differs; ";
  const uint32_t result = (r.SetsResult ? r.Result : resultBefore).U;
  if (ExpressionMachine.ExpressionResult.U != result)
    fault += "the result is " + std::to_string(ExpressionMachine.ExpressionResult.U) + ", not " +
             std::to_string(result) + "; ";
  if (ExpressionMachine.StackTop != r.Top)
    fault += "the depth left is " + std::to_string(ExpressionMachine.StackTop) + ", not " + std::to_string(r.Top) + "; ";
  for (int32_t i = 0; i < ValueStackSize; ++i)
    if ((r.Written[i] == TReferenceRun::Untouched || r.Written[i] == TReferenceRun::Local) && ExpressionMachine.ValueStack[i].U != r.Stack[i].U) {
      fault += "cell " + std::to_string(i) + " holds " + std::to_string(ExpressionMachine.ValueStack[i].U) + ", not " +
               std::to_string(r.Stack[i].U) + "; ";
      break;
    }
  return fault;
}

}  // namespace vanu::test
