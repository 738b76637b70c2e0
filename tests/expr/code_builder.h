// Hand-assembly of code lists for tests: one call per instruction, in the
// order the compiler would emit them.
#pragma once

#include <cstdint>

#include "core/registry.h"
#include "expr/expr_init.h"
#include "expr/instructions.h"
#include "support/test_components.h"

namespace vanu::test {

// A reference to element `index` of the property called `name` of c.
inline TJPropertyRef RefTo(TJComponent* c, const char* name, int32_t index = 0) {
  return TJPropertyRef{c, const_cast<TJProperty*>(PropertyNamed(c, name)), index};
}

class TCodeBuilder {
 public:
  explicit TCodeBuilder(TJComponentList* list) : List(list) {}

  TCodeBuilder& Float(float value) {
    Add<TExpConstantFloat>(65)->Constant = value;
    return *this;
  }
  TCodeBuilder& Int(int32_t value) {
    Add<TExpConstantInt>(66)->Constant = value;
    return *this;
  }
  TCodeBuilder& OpF(uint8_t operation) {
    Add<TExpOpBinaryFloat>(67)->Operation = operation;
    return *this;
  }
  TCodeBuilder& OpI(uint8_t operation) {
    Add<TExpOpBinaryInt>(68)->Operation = operation;
    return *this;
  }
  TCodeBuilder& Value(const TJPropertyRef& source) {
    Add<TExpPropValue4>(69)->Source = source;
    return *this;
  }
  TCodeBuilder& Ptr(const TJPropertyRef& target) {
    Add<TExpPropPtr>(71)->Target = target;
    return *this;
  }
  TCodeBuilder& Jump(uint8_t condition, int32_t offset, bool intCompare = false) {
    auto* j = Add<TExpJump>(72);
    j->Condition = condition;
    j->JumpOffset = offset;
    j->IntCompare = intCompare ? 1 : 0;
    return *this;
  }
  TCodeBuilder& Call(uint8_t function) {
    Add<TExpFuncCall>(74)->Function = function;
    return *this;
  }
  TCodeBuilder& ArrayRead(TJComponent* array) {
    Add<TExpArrayRead>(75)->Array = array;
    return *this;
  }
  TCodeBuilder& ArrayWrite(TJComponent* array) {
    Add<TExpArrayWrite>(76)->Array = array;
    return *this;
  }
  TCodeBuilder& Frame(int32_t locals) {
    Add<TExpStackFrame>(77)->LocalCount = locals;
    return *this;
  }
  TCodeBuilder& Load(int32_t local) { return Access(0, local); }
  TCodeBuilder& Store(int32_t local) { return Access(1, local); }
  TCodeBuilder& Access(uint8_t access, int32_t local) {
    auto* a = Add<TExpAccessLocal>(78);
    a->Access = access;
    a->LocalIndex = local;
    return *this;
  }
  TCodeBuilder& Return(bool hasFrame = false, bool hasResult = false, int32_t argCount = 0) {
    auto* r = Add<TExpReturn>(79);
    r->HasFrame = hasFrame ? 255 : 0;
    r->HasResult = hasResult ? 255 : 0;
    r->ArgCount = argCount;
    return *this;
  }
  TCodeBuilder& Convert(uint8_t conversion) {
    Add<TExpConvert>(82)->Conversion = conversion;
    return *this;
  }
  TCodeBuilder& Assign4() {
    Add<TExpAssign4>(83);
    return *this;
  }
  TCodeBuilder& Assign1() {
    Add<TExpAssign1>(84);
    return *this;
  }

  // The compiled form of code that yields a value: a frame with one local
  // opened by BeginValue, the value stored into local 0 by EndValue, then
  // the jump and the return that hand it back.
  TCodeBuilder& BeginValue() { return Frame(1); }
  TCodeBuilder& EndValue() { return Store(0).Jump(0, 0).Return(true, true); }

 private:
  template <class T>
  T* Add(int classId) {
    return MakeAs<T>(classId, List);
  }
  TJComponentList* List;
};

}  // namespace vanu::test
