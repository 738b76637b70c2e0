// Appends instruction components (expr/instructions.h) to a code list, one
// call per instruction. Jumps name labels; their relative offsets are filled
// in by ResolveJumps once every label is placed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/component.h"
#include "expr/instructions.h"
#include "tools/lang/expr_constants.h"

namespace vanu {

class TDefineArray;

// The project block counts a list's elements in 16 bits.
inline constexpr int32_t MaxCodeLength = 65535;

// Thrown when code would grow past MaxCodeLength. The limit is checked as
// each instruction is added, so that code whose inlined functions multiply
// is refused before it can fill the memory.
struct TCodeTooLong {};

class TCodeEmitter {
 public:
  explicit TCodeEmitter(TJComponentList* code) : List(code) {}

  int32_t Count() const { return List->Count; }

  void Push(const TConstant& c);
  void Arithmetic(TValueType type, TArithmetic operation);
  // Nothing when the types agree.
  void Convert(TValueType from, TValueType to);
  void LoadLocal(int32_t local);
  void StoreLocal(int32_t local);
  void LoadProperty(const TJPropertyRef& source);
  void PropertyAddress(const TJPropertyRef& target);
  void ArrayRead(TDefineArray* array);
  void ArrayWrite(TDefineArray* array);
  // Pops a value and an address and stores the value's 32 bits there, or
  // its low byte (oneByte).
  void Store(bool oneByte);
  void CallBuiltin(uint8_t id);
  TExpStackFrame* Frame();
  void Return(bool hasFrame, bool hasResult);

  int32_t NewLabel();
  // The label stands for the position of the next instruction.
  void Place(int32_t label);
  // `condition` as TExpJump numbers it (0 always; 1..6 compare).
  void JumpTo(uint8_t condition, bool intCompare, int32_t label);
  void Jump(int32_t label) { JumpTo(jcAlways, false, label); }
  void ResolveJumps();

 private:
  struct TFixup {
    TExpJump* Jump;
    int32_t Position;
    int32_t Label;
  };

  template <class T>
  T* Add();

  TJComponentList* List;
  std::vector<int32_t> Labels;  // positions, -1 until placed
  std::vector<TFixup> Fixups;
};

}  // namespace vanu
