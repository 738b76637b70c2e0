/*
 * A command that runs its Code list through ExecuteCode when executed.
 */
#include "expr/expression.h"

#include "expr/machine.h"

namespace vanu {

void TJExpression::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Code", OffsetOf(&Code), pkExpressionCode);
}

void TJExpression::Execute() { ExecuteCode(Code); }

}  // namespace vanu
