#include "expr/code_check.h"

#include <algorithm>

#include "core/registry.h"
#include "expr/builtins.h"
#include "expr/machine.h"

namespace vanu {

namespace {

// What a stack cell holds, as far as the check can tell. The first three are
// ordered by what they allow: a four-byte address also serves a one-byte
// store, and anything serves as a number (an address read as a number gives
// meaningless bits, but touches no memory).
enum TCellRole : uint8_t {
  crNumber,
  crByteAddress,
  crWordAddress,
  crStopMarker,
  crSavedFrame,
};

bool IsMarker(uint8_t role) { return role == crStopMarker || role == crSavedFrame; }

// What the check found wrong, with the numbers its message names. The
// message itself is written only when there is a fault (FaultText).
enum TFaultKind : uint8_t {
  fkNone,
  fkNoReturnAtEnd,
  fkTooLarge,
  fkJumpOutside,          // A: the target, B: the length of the list
  fkDepthsDisagree,       // A: the target, B and C: the depths
  fkFramesDisagree,       // A: the target
  fkUnderflow,
  fkMarkerOperand,
  fkOverflow,
  fkStore4NotWide,
  fkStoreNotAddress,
  fkLocalOutside,         // A: the local
  fkOverwritesMarker,
  fkResultWithoutLocals,
  fkClosesNoFrame,
  fkReturnDepth,          // A: the cells left
  fkDropsArguments,       // A: the arguments
};

struct TFault {
  TFaultKind Kind = fkNone;
  int64_t A = 0, B = 0, C = 0;
};

std::string FaultText(const TFault& f) {
  auto n = [](int64_t v) { return std::to_string(v); };
  switch (f.Kind) {
    case fkNone: break;
    case fkNoReturnAtEnd: return "the code does not end with a return";
    case fkTooLarge: return "the code is too large to check";
    case fkJumpOutside: return "jumps to " + n(f.A) + ", outside the list of " + n(f.B);
    case fkDepthsDisagree:
      return "paths meeting at instruction " + n(f.A) + " disagree on the stack depth (" + n(f.B) + " and " + n(f.C) +
             " cells)";
    case fkFramesDisagree: return "paths meeting at instruction " + n(f.A) + " disagree on the open frames";
    case fkUnderflow: return "pops more cells than the stack holds";
    case fkMarkerOperand: return "uses the stop marker or a saved frame base as an operand";
    case fkOverflow: return "the stack would exceed " + n(ValueStackSize) + " cells";
    case fkStore4NotWide: return "stores 4 bytes through a cell that is not the address of 4-byte storage";
    case fkStoreNotAddress: return "stores through a cell that is not an address";
    case fkLocalOutside: return "local " + n(f.A) + " lies outside the stack";
    case fkOverwritesMarker: return "overwrites the stop marker or a saved frame base";
    case fkResultWithoutLocals: return "returns local 0, but the frame has no locals";
    case fkClosesNoFrame: return "closes a frame that was never opened";
    case fkReturnDepth:
      return "pops its return position from " + n(f.A) + " cells, where only the stop marker may be left";
    case fkDropsArguments: return "drops " + n(f.A) + " arguments that the stack does not hold";
  }
  return {};
}

// The stack as known at a jump target (or the start): Depth cells whose
// roles lie at Offset in the checker's arena. -1: no path got there yet.
// Paths that meet must agree on the depth, so a target's cells never move.
struct TTargetState {
  int32_t Depth = -1;
  int32_t FrameBase = 0;
  size_t Offset = 0;
};

// Work allowed for one list (instructions stepped plus cells copied or
// merged). Compiled code needs a tiny fraction; a hostile list built to make
// the check slow is rejected instead.
constexpr int64_t CheckBudget = int64_t{1} << 26;

// The checker's working memory, kept from one list to the next so that a
// check allocates nothing once it has seen a list as large. One per thread.
struct TCheckScratch {
  std::vector<TTargetState> States;  // per instruction; used at jump targets and the start
  std::vector<uint8_t> IsTarget;     // per instruction: a jump lands here
  std::vector<uint8_t> Arena;        // the roles of every reached target, one block each
  std::vector<int32_t> Pending;
  uint8_t Roles[ValueStackSize] = {};  // the stack on the path being followed, bottom first

  // Gives back what only a huge or hostile list needed (deep stacks kept at
  // many targets), so that one such list does not hold it for good.
  void Trim() {
    constexpr size_t Kept = size_t{1} << 20;
    if (Arena.capacity() > Kept) Arena = {};
    if (States.capacity() * sizeof(TTargetState) > Kept) States = {}, IsTarget = {}, Pending = {};
  }
};
thread_local TCheckScratch CheckScratch;

class TCodeChecker {
 public:
  TCodeChecker(const TCompiledCode& code, std::vector<TStackShape>& shapes, TCheckScratch& scratch)
      : Code(code.Instructions.data()), Count(static_cast<int32_t>(code.Instructions.size())), Shapes(shapes),
        S(scratch), Roles(scratch.Roles) {}

  // False when the code is refused: Fault says why, at FaultPosition.
  bool Run();
  TFault Fault;
  int32_t FaultPosition = 0;

 private:
  bool Fail(TFaultKind kind, int64_t a = 0, int64_t b = 0, int64_t c = 0) {
    Fault = {kind, a, b, c};
    return false;
  }
  bool Step(const TInstruction& in);
  bool Merge(int32_t target);
  bool PopOperands(int32_t count);
  bool Push(uint8_t role);
  bool Return(const TInstruction& in);
  bool Local(const TInstruction& in);

  const TInstruction* Code;
  int32_t Count;
  std::vector<TStackShape>& Shapes;
  TCheckScratch& S;
  // The stack on the path being followed. Depth and FrameBase are apart on
  // purpose: the steps store them one by one, and the compiler would read
  // them back as one 8-byte value, which waits for both stores to retire.
  int32_t Depth = 0;
  int64_t Work = 0;
  int32_t FrameBase = 0;
  uint8_t* const Roles;
};

bool TCodeChecker::Run() {
  Shapes.assign(Count, TStackShape{});
  if (Count == 0) return true;
  if (Code[Count - 1].Op != opReturn) {
    FaultPosition = Count - 1;
    return Fail(fkNoReturnAtEnd);
  }
  S.States.assign(Count, TTargetState{});
  S.IsTarget.assign(Count, 0);
  S.Arena.clear();
  S.Pending.clear();
  for (int32_t i = 0; i < Count; ++i)
    if (IsJump(Code[i].Op) && Code[i].A >= 0 && Code[i].A < Count) S.IsTarget[Code[i].A] = 1;
  S.IsTarget[0] = 1;
  S.States[0] = {1, 0, 0};
  S.Arena.push_back(crStopMarker);
  S.Pending.push_back(0);
  while (!S.Pending.empty()) {
    int32_t position = S.Pending.back();
    S.Pending.pop_back();
    const TTargetState& start = S.States[position];
    Depth = start.Depth;
    FrameBase = start.FrameBase;
    std::copy_n(S.Arena.data() + start.Offset, Depth, Roles);
    Work += Depth;
    bool sound = true;
    for (;;) {
      if (++Work > CheckBudget) {
        sound = Fail(fkTooLarge);
        break;
      }
      Shapes[position] = {Depth, FrameBase};
      const TInstruction& in = Code[position];
      sound = Step(in);
      if (sound && IsJump(in.Op))
        sound = in.A < 0 || in.A >= Count ? Fail(fkJumpOutside, in.A, Count) : Merge(in.A);
      if (!sound || !FallsThrough(in.Op)) break;
      // The last instruction is a return, so falling through stays inside
      // the list.
      ++position;
      if (S.IsTarget[position]) {
        sound = Merge(position);
        break;
      }
    }
    if (!sound) {
      FaultPosition = position;
      return false;
    }
  }
  return true;
}

// Joins the stack arriving at a jump target with what other paths brought,
// queueing the target again when that weakened anything.
bool TCodeChecker::Merge(int32_t target) {
  TTargetState& known = S.States[target];
  Work += Depth;
  if (known.Depth < 0) {
    known = {Depth, FrameBase, S.Arena.size()};
    S.Arena.insert(S.Arena.end(), Roles, Roles + Depth);
    S.Pending.push_back(target);
    return true;
  }
  if (known.Depth != Depth) return Fail(fkDepthsDisagree, target, known.Depth, Depth);
  if (known.FrameBase != FrameBase) return Fail(fkFramesDisagree, target);
  uint8_t* roles = S.Arena.data() + known.Offset;
  bool weakened = false;
  for (int32_t i = 0; i < Depth; ++i) {
    const uint8_t a = roles[i], b = Roles[i];
    if (a == b) continue;
    if (IsMarker(a) || IsMarker(b)) return Fail(fkFramesDisagree, target);
    roles[i] = std::min(a, b);
    weakened |= roles[i] != a;
  }
  if (weakened) S.Pending.push_back(target);
  return true;
}

bool TCodeChecker::PopOperands(int32_t count) {
  if (Depth < count) return Fail(fkUnderflow);
  for (int32_t i = 0; i < count; ++i) {
    if (IsMarker(Roles[Depth - 1])) return Fail(fkMarkerOperand);
    --Depth;
  }
  return true;
}

bool TCodeChecker::Push(uint8_t role) {
  if (Depth >= ValueStackSize) return Fail(fkOverflow);
  Roles[Depth++] = role;
  return true;
}

bool TCodeChecker::Step(const TInstruction& in) {
  switch (in.Op) {
    case opPushAddress4:
      return Push(crWordAddress);
    case opPushAddress1:
      return Push(crByteAddress);
    case opStore4:
    case opStore1: {
      if (Depth < 2) return Fail(fkUnderflow);
      const uint8_t address = Roles[Depth - 2];
      const bool wide = address == crWordAddress;
      if (!wide && !(in.Op == opStore1 && address == crByteAddress))
        return Fail(in.Op == opStore4 ? fkStore4NotWide : fkStoreNotAddress);
      return PopOperands(2);
    }
    case opCall: {
      const TBuiltinFunction& f = BuiltinFunctions[in.A];
      return PopOperands(f.ArgCount) && (!f.HasResult || Push(crNumber));
    }
    case opArrayRead:
    case opArrayWrite:
      return PopOperands(in.A) && Push(in.Op == opArrayWrite ? crWordAddress : crNumber);
    case opFrame:
      if (!Push(crSavedFrame)) return false;
      FrameBase = Depth;
      if (in.A > ValueStackSize - FrameBase) return Fail(fkOverflow);
      Work += in.A;
      std::fill_n(Roles + Depth, in.A, crNumber);
      Depth += in.A;
      return true;
    case opLoadLocal:
    case opStoreLocal:
      return Local(in);
    case opReturn:
      return Return(in);
    default:
      return PopOperands(Opcodes[in.Op].Pops) && (!Opcodes[in.Op].Pushes || Push(crNumber));
  }
}

// Locals are cells of the open frame, or below it (arguments); a local that
// holds an address keeps it, and the markers can be read but not replaced.
bool TCodeChecker::Local(const TInstruction& in) {
  uint8_t value = crNumber;
  if (in.Op == opStoreLocal) {
    if (Depth == 0) return Fail(fkUnderflow);
    value = Roles[Depth - 1];
    if (!PopOperands(1)) return false;
  }
  const int64_t cell = int64_t{FrameBase} + in.A;
  if (cell < 0 || cell >= Depth) return Fail(fkLocalOutside, in.A);
  uint8_t& role = Roles[cell];
  if (in.Op == opLoadLocal) return Push(IsMarker(role) ? uint8_t{crNumber} : role);
  if (IsMarker(role)) return Fail(fkOverwritesMarker);
  role = value;
  return true;
}

// Every run ends at the return that pops the stop marker: no instruction of
// this machine pushes another return position.
bool TCodeChecker::Return(const TInstruction& in) {
  const bool hasResult = in.Flags & ReturnHasResult;
  if (hasResult && FrameBase >= Depth) return Fail(fkResultWithoutLocals);
  if (in.Flags & ReturnHasFrame) {
    if (FrameBase == 0 || Roles[FrameBase - 1] != crSavedFrame) return Fail(fkClosesNoFrame);
    Depth = FrameBase - 1;
  }
  if (Depth != 1 || Roles[0] != crStopMarker) return Fail(fkReturnDepth, Depth);
  if (in.A > 0) return Fail(fkDropsArguments, in.A);
  if (-int64_t{in.A} + (hasResult ? 1 : 0) > ValueStackSize) return Fail(fkOverflow);
  return true;
}

}  // namespace

std::string DescribeFault(const TJComponentList& source, int32_t position, const std::string& fault) {
  const TJComponent* c = source.Get(position);
  const char* name = c->Info ? c->Info->Name : "unregistered component";
  return "instruction " + std::to_string(position) + " of " + std::to_string(source.Count) + " (" + name +
         "): " + fault;
}

std::string CheckCode(const TCompiledCode& code, const TJComponentList& source, std::vector<TStackShape>& shapes) {
  TCodeChecker checker(code, shapes, CheckScratch);
  const bool sound = checker.Run();
  CheckScratch.Trim();
  if (sound) return {};
  return DescribeFault(source, checker.FaultPosition, FaultText(checker.Fault));
}

}  // namespace vanu
