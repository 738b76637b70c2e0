/*
 * Registers the expression command, each class listed in VANU_INSTRUCTION_CLASSES, the variable
 * and array definitions, and the library class, each under its TClassId.
 */
#include "expr/expr_init.h"

#include "core/registry.h"
#include "expr/expression.h"
#include "expr/instructions.h"
#include "expr/library.h"
#include "expr/variables.h"

namespace vanu {

void InitExpressions() {
  RegisterComponentClass<TJExpression>(TClassId::Expression);
// Expands once per listed class, registering it under the TClassId entry of the same name.
#define VANU_REGISTER_INSTRUCTION(cls, name) RegisterComponentClass<cls>(TClassId::name);
  VANU_INSTRUCTION_CLASSES(VANU_REGISTER_INSTRUCTION)
#undef VANU_REGISTER_INSTRUCTION
  RegisterComponentClass<TDefineVariable>(TClassId::DefineVariable);
  RegisterComponentClass<TDefineArray>(TClassId::DefineArray);
  RegisterComponentClass<TJLibrary>(TClassId::Library);
}

}  // namespace vanu
