// The forms of a code list the machine works from: each instruction
// component decoded once into a flat record with its operands resolved
// (constant bits, property addresses, absolute jump targets), checked as a
// whole before the list first runs (expr/code_check.h), then translated into
// the steps the machine runs (expr/translate.h). The instruction components
// stay the project's representation; these are a cache of them.
#pragma once

#include <cstdint>
#include <vector>

namespace vanu {

class TJComponentList;
class TDefineArray;

// The decoded instruction set: X(name, pops, pushes), the cells each
// instruction pops and pushes; -1 where an operand decides (the checker
// handles those one by one). Jumps pop their two operands before jumping.
#define VANU_OPCODES(X)   \
  X(Nop, 0, 0)            \
  X(Push, 0, 1)           \
  X(AddF, 2, 1)           \
  X(SubF, 2, 1)           \
  X(MulF, 2, 1)           \
  X(DivF, 2, 1)           \
  X(AddI, 2, 1)           \
  X(SubI, 2, 1)           \
  X(MulI, 2, 1)           \
  X(DivI, 2, 1)           \
  X(PushZero2, 2, 1)      \
  X(Load4, 0, 1)          \
  X(Load1, 0, 1)          \
  X(PushAddress4, 0, 1)   \
  X(PushAddress1, 0, 1)   \
  X(Store4, 2, 0)         \
  X(Store1, 2, 0)         \
  X(FloatToInt, 1, 1)     \
  X(IntToFloat, 1, 1)     \
  X(Jump, 0, 0)           \
  X(JumpIfLessF, 2, 0)    \
  X(JumpIfGreaterF, 2, 0) \
  X(JumpIfLessEqualF, 2, 0) \
  X(JumpIfGreaterEqualF, 2, 0) \
  X(JumpIfNotEqualF, 2, 0) \
  X(JumpIfEqualF, 2, 0)   \
  X(JumpIfLessI, 2, 0)    \
  X(JumpIfGreaterI, 2, 0) \
  X(JumpIfLessEqualI, 2, 0) \
  X(JumpIfGreaterEqualI, 2, 0) \
  X(JumpIfNotEqualI, 2, 0) \
  X(JumpIfEqualI, 2, 0)   \
  X(JumpDrop2, 2, 0)      \
  X(Call, -1, -1)         \
  X(ArrayRead, -1, 1)     \
  X(ArrayWrite, -1, 1)    \
  X(Frame, -1, -1)        \
  X(LoadLocal, 0, 1)      \
  X(StoreLocal, 1, 0)     \
  X(Return, -1, -1)

enum TOpcode : uint8_t {
#define VANU_OPCODE_ENUM(name, pops, pushes) op##name,
  VANU_OPCODES(VANU_OPCODE_ENUM)
#undef VANU_OPCODE_ENUM
};

struct TOpcodeInfo {
  const char* Name;
  int8_t Pops;
  int8_t Pushes;
};
extern const TOpcodeInfo Opcodes[];

// The six compare-and-jump conditions 1..6 of TExpJump, in that order, for
// floats and then for integers.
static_assert(opJumpIfEqualF - opJumpIfLessF == 5 && opJumpIfLessI - opJumpIfLessF == 6);

inline bool IsJump(TOpcode op) { return op >= opJump && op <= opJumpDrop2; }
// Conditional jumps also continue with the next instruction.
inline bool FallsThrough(TOpcode op) { return op != opReturn && op != opJump && op != opJumpDrop2; }

// Flags of opReturn.
inline constexpr uint8_t ReturnHasFrame = 1;
inline constexpr uint8_t ReturnHasResult = 2;

struct TInstruction {
  TOpcode Op = opNop;
  uint8_t Flags = 0;  // opReturn: ReturnHasFrame | ReturnHasResult
  // Jumps: the index of the instruction run next when the jump is taken
  // (-1 when that lies outside the int32 range). opCall: the row of the
  // built-in function table. Arrays: the number of indices popped.
  // opFrame: locals reserved. Locals: the index relative to the frame base.
  // opReturn: the arguments dropped.
  int32_t A = 0;
  union {
    uint32_t Bits;        // opPush: the 32 bits of the constant
    void* Address;        // loads and opPushAddress*: the property storage
    TDefineArray* Array;  // array instructions
  } B{};
};

// The executed form: the decoded list translated into steps on fixed cells
// (expr/translate.h). Every step names its operands by address: a cell of
// ValueStack (the load-time check proves each depth and frame base to be
// the same on every path, so each stack cell an instruction touches is known
// before the code runs), the storage of a property, or a constant kept with
// the code. X(name), in dispatch order.
#define VANU_STEPS(X) \
  X(Move4)            \
  X(Move8)            \
  X(Load1)            \
  X(SetAddress)       \
  X(Store1)           \
  X(StoreThrough4)    \
  X(StoreThrough1)    \
  X(AddF)             \
  X(SubF)             \
  X(MulF)             \
  X(DivF)             \
  X(AddI)             \
  X(SubI)             \
  X(MulI)             \
  X(DivI)             \
  X(FloatToInt)       \
  X(IntToFloat)       \
  X(Jump)             \
  X(JumpIfLessF)      \
  X(JumpIfGreaterF)   \
  X(JumpIfLessEqualF) \
  X(JumpIfGreaterEqualF) \
  X(JumpIfNotEqualF)  \
  X(JumpIfEqualF)     \
  X(JumpIfLessI)      \
  X(JumpIfGreaterI)   \
  X(JumpIfLessEqualI) \
  X(JumpIfGreaterEqualI) \
  X(JumpIfNotEqualI)  \
  X(JumpIfEqualI)     \
  X(Call)             \
  X(ArrayRead)        \
  X(ArrayWrite)       \
  X(ArrayRead1)       \
  X(ArrayAddress1)    \
  X(ArrayStore1)      \
  X(AddIThenJumpIfLessI) \
  X(AddIThenJumpIfGreaterI) \
  X(AddIThenJumpIfLessEqualI) \
  X(AddIThenJumpIfGreaterEqualI) \
  X(AddIThenJumpIfNotEqualI) \
  X(AddIThenJumpIfEqualI) \
  X(Return)

enum TStepOp : uint8_t {
#define VANU_STEP_ENUM(name) st##name,
  VANU_STEPS(VANU_STEP_ENUM)
#undef VANU_STEP_ENUM
  StepOpCount
};
extern const char* const StepNames[];

// The step arithmetic and compare-and-jump instructions become, in the
// order of their opcodes.
static_assert(stDivI - stAddF == opDivI - opAddF && stIntToFloat - stFloatToInt == 1);
static_assert(stJumpIfEqualI - stJumpIfLessF == opJumpIfEqualI - opJumpIfLessF);

inline bool IsJumpStep(TStepOp op) { return op >= stJump && op <= stJumpIfEqualI; }

// An AddI followed by an integer compare-and-jump (a loop's count and test)
// runs as one step: AddIThen<jump> adds like AddI, then does what the next
// step, left in place, does.
static_assert(stAddIThenJumpIfEqualI - stAddIThenJumpIfLessI == stJumpIfEqualI - stJumpIfLessI);

// Flags of stReturn.
inline constexpr uint8_t ReturnPushesResult = 1;  // copies A to Dst
inline constexpr uint8_t ReturnSetsResult = 2;    // cell 0 becomes ExpressionResult

// One step. Dst receives the result (4 bytes, or a whole cell for Move8,
// SetAddress and ArrayWrite); A and B are read as 4-byte operands.
// SetAddress stores A itself; StoreThrough* store A's value at the address
// held in the cell Dst; Load1 and Store1 move one byte, zero-extended on
// load. Jumps: Target is the step run next when the jump is taken. Call:
// A is the first argument's cell, B the TBuiltinFunction, Dst the result's
// cell. Arrays: A is the first index's cell, B the TDefineArray, Target the
// index count. Arrays of one index read it from A wherever it lies:
// ArrayRead1 and ArrayAddress1 put the cell's value, or its address (a whole
// cell), at Dst, B the array; ArrayStore1 stores B's 4 bytes in the cell,
// Dst the array (it is ArrayAddress1 and StoreThrough4 in one). Return: A is local 0 of the frame, Dst the cell the result
// is pushed to, Target the cells left on the stack, Flags as above.
struct TStep {
  TStepOp Op = stJump;
  uint8_t Flags = 0;
  int32_t Target = 0;
  void* Dst = nullptr;
  const void* A = nullptr;
  const void* B = nullptr;
};

// The decoded, checked form of one code list and the steps that run it.
// Code running from it never reads the instruction components, so whatever
// the game writes into them later has no effect until the list is marked
// changed. Steps point into Constants, so the form is never copied.
struct TCompiledCode {
  TCompiledCode() = default;
  TCompiledCode(const TCompiledCode&) = delete;
  TCompiledCode& operator=(const TCompiledCode&) = delete;

  const TJComponentList* Source = nullptr;  // the list decoded
  int32_t SourceCount = 0;                  // its length then
  std::vector<TInstruction> Instructions;
  std::vector<TStep> Steps;
  std::vector<uint32_t> Constants;  // never grows past its first allocation
};

}  // namespace vanu
