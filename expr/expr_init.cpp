#include "expr/expr_init.h"

#include "core/registry.h"
#include "expr/expression.h"
#include "expr/instructions.h"
#include "expr/library.h"
#include "expr/variables.h"

namespace vanu {

void InitExpressions() {
  RegisterComponentClass<TJExpression>(64, "Expression");
#define VANU_REGISTER_INSTRUCTION(cls, id, name) RegisterComponentClass<cls>(id, name);
  VANU_INSTRUCTION_CLASSES(VANU_REGISTER_INSTRUCTION)
#undef VANU_REGISTER_INSTRUCTION
  RegisterComponentClass<TDefineVariable>(73, "DefineVariable");
  RegisterComponentClass<TDefineArray>(86, "DefineArray");
  RegisterComponentClass<TJLibrary>(87, "Library");
}

}  // namespace vanu
