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

// The stack as seen before an instruction.
struct TFlowState {
  bool Reached = false;
  int32_t FrameBase = 0;
  std::vector<uint8_t> Roles;  // bottom first
};

// Work allowed for one list (instructions stepped plus cells copied or
// merged). Compiled code needs a tiny fraction; a hostile list built to make
// the check slow is rejected instead.
constexpr int64_t CheckBudget = int64_t{1} << 26;

class TCodeChecker {
 public:
  TCodeChecker(const TCompiledCode& code, std::vector<TStackShape>& shapes)
      : Code(code.Instructions), Shapes(shapes), States(Code.size()), IsTarget(Code.size(), false) {}

  // Returns the fault and sets FaultPosition, or returns an empty string.
  std::string Run();
  int32_t FaultPosition = 0;

 private:
  std::string Step(int32_t position, TFlowState& s);
  std::string Merge(int32_t target, const TFlowState& s);
  std::string PopOperands(TFlowState& s, int32_t count);
  std::string Push(TFlowState& s, uint8_t role);
  std::string Return(const TInstruction& in, TFlowState& s);
  std::string Local(const TInstruction& in, TFlowState& s);

  const std::vector<TInstruction>& Code;
  std::vector<TStackShape>& Shapes;
  std::vector<TFlowState> States;  // kept for jump targets and the start only
  std::vector<bool> IsTarget;
  std::vector<int32_t> Pending;
  int64_t Work = 0;
};

std::string TCodeChecker::Run() {
  const int32_t count = static_cast<int32_t>(Code.size());
  Shapes.assign(count, TStackShape{});
  if (count == 0) return {};
  if (Code.back().Op != opReturn) {
    FaultPosition = count - 1;
    return "the code does not end with a return";
  }
  for (const TInstruction& in : Code)
    if (IsJump(in.Op) && in.A >= 0 && in.A < count) IsTarget[in.A] = true;
  IsTarget[0] = true;
  States[0].Reached = true;
  States[0].Roles.push_back(crStopMarker);
  Pending.push_back(0);
  while (!Pending.empty()) {
    int32_t position = Pending.back();
    Pending.pop_back();
    TFlowState s = States[position];
    Work += static_cast<int64_t>(s.Roles.size());
    std::string fault;
    for (;;) {
      if (++Work > CheckBudget) {
        fault = "the code is too large to check";
        break;
      }
      Shapes[position] = {static_cast<int32_t>(s.Roles.size()), s.FrameBase};
      const TInstruction& in = Code[position];
      fault = Step(position, s);
      if (fault.empty() && IsJump(in.Op)) {
        if (in.A < 0 || in.A >= count)
          fault = "jumps to " + std::to_string(in.A) + ", outside the list of " + std::to_string(count);
        else
          fault = Merge(in.A, s);
      }
      if (!fault.empty() || !FallsThrough(in.Op)) break;
      // The last instruction is a return, so falling through stays inside
      // the list.
      ++position;
      if (IsTarget[position]) {
        fault = Merge(position, s);
        break;
      }
    }
    if (!fault.empty()) {
      FaultPosition = position;
      return fault;
    }
  }
  return {};
}

// Joins the state arriving at a jump target with what other paths brought,
// queueing the target again when that weakened anything.
std::string TCodeChecker::Merge(int32_t target, const TFlowState& s) {
  TFlowState& known = States[target];
  Work += static_cast<int64_t>(s.Roles.size());
  if (!known.Reached) {
    known = s;
    Pending.push_back(target);
    return {};
  }
  auto disagree = [target](const std::string& what) {
    return "paths meeting at instruction " + std::to_string(target) + " disagree on " + what;
  };
  if (known.Roles.size() != s.Roles.size())
    return disagree("the stack depth (" + std::to_string(known.Roles.size()) + " and " +
                    std::to_string(s.Roles.size()) + " cells)");
  if (known.FrameBase != s.FrameBase) return disagree("the open frames");
  bool weakened = false;
  for (size_t i = 0; i < s.Roles.size(); ++i) {
    const uint8_t a = known.Roles[i], b = s.Roles[i];
    if (a == b) continue;
    if (IsMarker(a) || IsMarker(b)) return disagree("the open frames");
    known.Roles[i] = std::min(a, b);
    weakened |= known.Roles[i] != a;
  }
  if (weakened) Pending.push_back(target);
  return {};
}

std::string TCodeChecker::PopOperands(TFlowState& s, int32_t count) {
  if (static_cast<int32_t>(s.Roles.size()) < count) return "pops more cells than the stack holds";
  for (int32_t i = 0; i < count; ++i) {
    if (IsMarker(s.Roles.back())) return "uses the stop marker or a saved frame base as an operand";
    s.Roles.pop_back();
  }
  return {};
}

std::string TCodeChecker::Push(TFlowState& s, uint8_t role) {
  if (static_cast<int32_t>(s.Roles.size()) >= ValueStackSize)
    return "the stack would exceed " + std::to_string(ValueStackSize) + " cells";
  s.Roles.push_back(role);
  return {};
}

std::string TCodeChecker::Step(int32_t position, TFlowState& s) {
  const TInstruction& in = Code[position];
  std::string fault;
  switch (in.Op) {
    case opPushAddress4:
      return Push(s, crWordAddress);
    case opPushAddress1:
      return Push(s, crByteAddress);
    case opStore4:
    case opStore1: {
      if (s.Roles.size() < 2) return "pops more cells than the stack holds";
      const uint8_t address = s.Roles[s.Roles.size() - 2];
      const bool wide = address == crWordAddress;
      if (!wide && !(in.Op == opStore1 && address == crByteAddress))
        return in.Op == opStore4 ? "stores 4 bytes through a cell that is not the address of 4-byte storage"
                                 : "stores through a cell that is not an address";
      return PopOperands(s, 2);
    }
    case opCall: {
      const TBuiltinFunction& f = BuiltinFunctions[in.A];
      if (!(fault = PopOperands(s, f.ArgCount)).empty()) return fault;
      return f.HasResult ? Push(s, crNumber) : std::string();
    }
    case opArrayRead:
    case opArrayWrite:
      if (!(fault = PopOperands(s, in.A)).empty()) return fault;
      return Push(s, in.Op == opArrayWrite ? crWordAddress : crNumber);
    case opFrame: {
      if (!(fault = Push(s, crSavedFrame)).empty()) return fault;
      s.FrameBase = static_cast<int32_t>(s.Roles.size());
      if (in.A > ValueStackSize - s.FrameBase)
        return "the stack would exceed " + std::to_string(ValueStackSize) + " cells";
      Work += in.A;
      s.Roles.resize(s.Roles.size() + in.A, crNumber);
      return {};
    }
    case opLoadLocal:
    case opStoreLocal:
      return Local(in, s);
    case opReturn:
      return Return(in, s);
    default:
      if (!(fault = PopOperands(s, Opcodes[in.Op].Pops)).empty()) return fault;
      return Opcodes[in.Op].Pushes ? Push(s, crNumber) : std::string();
  }
}

// Locals are cells of the open frame, or below it (arguments); a local that
// holds an address keeps it, and the markers can be read but not replaced.
std::string TCodeChecker::Local(const TInstruction& in, TFlowState& s) {
  std::string fault;
  uint8_t value = crNumber;
  if (in.Op == opStoreLocal) {
    if (s.Roles.empty()) return "pops more cells than the stack holds";
    value = s.Roles.back();
    if (!(fault = PopOperands(s, 1)).empty()) return fault;
  }
  const int64_t cell = int64_t{s.FrameBase} + in.A;
  if (cell < 0 || cell >= static_cast<int64_t>(s.Roles.size()))
    return "local " + std::to_string(in.A) + " lies outside the stack";
  uint8_t& role = s.Roles[cell];
  if (in.Op == opLoadLocal) return Push(s, IsMarker(role) ? uint8_t{crNumber} : role);
  if (IsMarker(role)) return "overwrites the stop marker or a saved frame base";
  role = value;
  return {};
}

// Every run ends at the return that pops the stop marker: no instruction of
// this machine pushes another return position.
std::string TCodeChecker::Return(const TInstruction& in, TFlowState& s) {
  const bool hasResult = in.Flags & ReturnHasResult;
  if (hasResult && s.FrameBase >= static_cast<int32_t>(s.Roles.size()))
    return "returns local 0, but the frame has no locals";
  if (in.Flags & ReturnHasFrame) {
    if (s.FrameBase == 0 || s.Roles[s.FrameBase - 1] != crSavedFrame) return "closes a frame that was never opened";
    s.Roles.resize(s.FrameBase - 1);
  }
  if (s.Roles.size() != 1 || s.Roles[0] != crStopMarker)
    return "pops its return position from " + std::to_string(s.Roles.size()) +
           " cells, where only the stop marker may be left";
  if (in.A > 0) return "drops " + std::to_string(in.A) + " arguments that the stack does not hold";
  if (-int64_t{in.A} + (hasResult ? 1 : 0) > ValueStackSize)
    return "the stack would exceed " + std::to_string(ValueStackSize) + " cells";
  return {};
}

}  // namespace

std::string DescribeFault(const TJComponentList& source, int32_t position, const std::string& fault) {
  const TJComponent* c = source.Get(position);
  const char* name = c->Info ? c->Info->Name : "unregistered component";
  return "instruction " + std::to_string(position) + " of " + std::to_string(source.Count) + " (" + name +
         "): " + fault;
}

std::string CheckCode(const TCompiledCode& code, const TJComponentList& source, std::vector<TStackShape>& shapes) {
  TCodeChecker checker(code, shapes);
  std::string fault = checker.Run();
  return fault.empty() ? fault : DescribeFault(source, checker.FaultPosition, fault);
}

}  // namespace vanu
