// The instruction components of compiled code. A pkExpressionCode property
// holds a list of them; each class declares its operands as properties and
// decodes itself into the machine's flat form (expr/opcodes.h). What each
// instruction does when run is written once, in the machine (expr/machine.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/component.h"
#include "core/enumeration.h"
#include "core/registry.h"
#include "expr/opcodes.h"

namespace vanu {

// Every instruction class with its entry in the class-id table.
#define VANU_INSTRUCTION_CLASSES(X)                  \
  X(TExpConstantFloat, ExpConstantFloat)             \
  X(TExpConstantInt, ExpConstantInt)                 \
  X(TExpOpBinaryFloat, ExpOpBinaryFloat)             \
  X(TExpOpBinaryInt, ExpOpBinaryInt)                 \
  X(TExpPropValue4, ExpPropValue4)                   \
  X(TExpPropPtr, ExpPropPtr)                         \
  X(TExpJump, ExpJump)                               \
  X(TExpFuncCall, ExpFuncCall)                       \
  X(TExpArrayRead, ExpArrayRead)                     \
  X(TExpArrayWrite, ExpArrayWrite)                   \
  X(TExpStackFrame, ExpStackFrame)                   \
  X(TExpAccessLocal, ExpAccessLocal)                 \
  X(TExpReturn, ExpReturn)                           \
  X(TExpConvert, ExpConvert)                         \
  X(TExpAssign4, ExpAssign4)                         \
  X(TExpAssign1, ExpAssign1)

class TExpBase : public TJComponent {
 public:
  // Run-time, not a property: the decoded form of the list this instruction
  // heads (it is the list's first element), held here so that it goes when
  // the list goes. Copies made by Clone start without one.
  std::shared_ptr<TCompiledCode> Compiled;
  // Run-time: the form the source of this copy held when Clone copied it (or
  // was about to take from its own source), kept until the copy's list is
  // first compiled: a list that decodes like it takes its steps instead of
  // being checked and translated again (expr/compile.h).
  std::shared_ptr<const TCompiledCode> Origin;

  void CopiedFrom(const TJComponent& source) override;
  // Fills `out` with this instruction's decoded form; `position` is its index
  // in the list. Returns what is wrong with the operands, empty when nothing.
  virtual std::string Decode(int32_t position, TInstruction& out) const = 0;
};

class TExpConstantFloat : public TExpBase {
 public:
  float Constant = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

class TExpConstantInt : public TExpBase {
 public:
  int32_t Constant = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// An arithmetic instruction's Operation on a (pushed first) and b; others
// pop both and push 0.
#define VANU_ARITHMETICS(X)             \
  X(arAdd, 0, "Add", "a + b")           \
  X(arSubtract, 1, "Subtract", "a − b") \
  X(arMultiply, 2, "Multiply", "a × b") \
  X(arDivide, 3, "Divide", "a ÷ b")
VANU_ENUMERATION(TArithmetic, ArithmeticValues, VANU_ARITHMETICS);

// Pops the right operand, then the left.
class TExpOpBinaryBase : public TExpBase {
 public:
  uint8_t Operation = 0;  // TArithmetic
  void DeclareProperties(TJPropertyList& list) override;
};

class TExpOpBinaryFloat : public TExpOpBinaryBase {
 public:
  std::string Decode(int32_t position, TInstruction& out) const override;
};

class TExpOpBinaryInt : public TExpOpBinaryBase {
 public:
  std::string Decode(int32_t position, TInstruction& out) const override;
};

class TExpPropValueBase : public TExpBase {
 public:
  TJPropertyRef Source{};
  void DeclareProperties(TJPropertyList& list) override;
};

// Pushes the 32 bits stored at Source (a one-byte property: its byte).
class TExpPropValue4 : public TExpPropValueBase {
 public:
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Pushes the address of Target for a later TExpAssign4 / TExpAssign1.
class TExpPropPtr : public TExpBase {
 public:
  TJPropertyRef Target{};
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// A jump's Condition: all but jcAlways compare the popped operands (as
// integers when IntCompare is set); above jcEqual pops both and jumps always.
// The comparisons keep the order of the machine's jump opcodes.
#define VANU_JUMP_CONDITIONS(X)                     \
  X(jcAlways, 0, "Always", "jump without popping")  \
  X(jcLess, 1, "Less", "a < b")                     \
  X(jcGreater, 2, "Greater", "a > b")               \
  X(jcLessOrEqual, 3, "LessOrEqual", "a ≤ b")       \
  X(jcGreaterOrEqual, 4, "GreaterOrEqual", "a ≥ b") \
  X(jcNotEqual, 5, "NotEqual", "a ≠ b")             \
  X(jcEqual, 6, "Equal", "a = b")
VANU_ENUMERATION(TJumpCondition, JumpConditionValues, VANU_JUMP_CONDITIONS);

// The next instruction run after a taken jump is the jump's own index +
// JumpOffset + 1.
class TExpJump : public TExpBase {
 public:
  uint8_t Condition = 0;  // TJumpCondition
  int32_t JumpOffset = 0;
  uint8_t IntCompare = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Calls the built-in function with id Function (expr/builtins.h).
class TExpFuncCall : public TExpBase {
 public:
  uint8_t Function = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Pops the indices and pushes the value of the addressed cell of Array.
class TExpArrayRead : public TExpBase {
 public:
  TJComponent* Array = nullptr;  // a TDefineArray
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Pops the indices and pushes the address of the addressed cell of Array.
class TExpArrayWrite : public TExpBase {
 public:
  TJComponent* Array = nullptr;  // a TDefineArray
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Pushes the frame base, starts a frame above it and reserves LocalCount
// cells (not cleared) for its locals.
class TExpStackFrame : public TExpBase {
 public:
  int32_t LocalCount = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// What an access does with the cell at frame base + LocalIndex; anything
// else does nothing.
#define VANU_LOCAL_ACCESSES(X)                         \
  X(laRead, 0, "ReadLocal", "push a copy of the cell") \
  X(laWrite, 1, "WriteLocal", "pop the top cell into it")
VANU_ENUMERATION(TLocalAccess, LocalAccessValues, VANU_LOCAL_ACCESSES);

class TExpAccessLocal : public TExpBase {
 public:
  uint8_t Access = 0;  // TLocalAccess
  int32_t LocalIndex = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Closes the frame (HasFrame), pops the return position, drops ArgCount
// cells and pushes local 0 (HasResult). Reserved is kept, never consulted.
class TExpReturn : public TExpBase {
 public:
  uint8_t HasFrame = 0;
  uint8_t Reserved = 0;
  uint8_t HasResult = 0;
  int32_t ArgCount = 0;
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// A conversion's Conversion; any other value does nothing.
#define VANU_CONVERSIONS(X)                                          \
  X(cvFloatToInt, 0, "FloatToInt", "float to integer, towards zero") \
  X(cvIntToFloat, 1, "IntToFloat", "integer to float")
VANU_ENUMERATION(TConversion, ConversionValues, VANU_CONVERSIONS);

class TExpConvert : public TExpBase {
 public:
  uint8_t Conversion = 0;  // TConversion
  void DeclareProperties(TJPropertyList& list) override;
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Pops a value, then an address, and stores the value's 32 bits there.
class TExpAssign4 : public TExpBase {
 public:
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// Pops a value, then an address, and stores the value's low byte there.
class TExpAssign1 : public TExpBase {
 public:
  std::string Decode(int32_t position, TInstruction& out) const override;
};

// The exact class registered under each instruction id, null elsewhere.
constexpr std::array<const std::type_info*, 128> InstructionTypeTable() {
  std::array<const std::type_info*, 128> types{};
#define VANU_INSTRUCTION_TYPE(cls, name) types[static_cast<int>(TClassId::name)] = &typeid(cls);
  VANU_INSTRUCTION_CLASSES(VANU_INSTRUCTION_TYPE)
#undef VANU_INSTRUCTION_TYPE
  return types;
}
inline constexpr std::array<const std::type_info*, 128> InstructionTypes = InstructionTypeTable();

// True when c is one of the instruction classes above. Two loads and a
// compare: the machine asks it of a list's first element on every run.
inline bool IsInstruction(const TJComponent* c) {
  return c->Info && InstructionTypes[c->Info->ClassId & 127] == c->Info->Type;
}

}  // namespace vanu
