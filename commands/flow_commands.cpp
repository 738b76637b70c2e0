/*
 * Implements the loop and branch commands on top of the expression machine. ExecuteCode runs
 * compiled code, and ExpressionResultIsTrue reads its result back. Each loop pass polls the
 * watchdog's interrupt flag.
 */
#include "commands/flow_commands.h"

#include "expr/machine.h"
#include "platform/watchdog.h"

namespace vanu {

void TRepeat::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Count", OffsetOf(&Count), pkInteger);
  AddProperty(list, "OnPass", OffsetOf(&OnPass), pkComponentList);
  AddProperty(list, "WhileCode", OffsetOf(&WhileCode), pkExpressionCode);
  AddProperty(list, "PassNumber", OffsetOf(&PassNumber), pkInteger).SetNotStored();
}

// A loop with no end (WhileCode always true, a Count of 2^31 - 1) is what
// the interrupt flag is for: each pass tests it.
void TRepeat::Execute() {
  PassNumber = 0;
  // The for loop below has no break, so when WhileCode holds code the Count loop after it is never
  // reached.
  if (WhileCode->Count > 0) {
    for (;;) {
      ExecuteCode(WhileCode);
      if (!ExpressionResultIsTrue()) return;
      ExecuteAll(OnPass);
      ++PassNumber;
      if (InterruptRequested()) AnswerInterrupt(this);
    }
  }
  // A Count of 0 or below makes no pass and leaves PassNumber at 0.
  for (int32_t i = 0, passes = Count; i < passes; ++i) {
    ExecuteAll(OnPass);
    ++PassNumber;
    if (InterruptRequested()) AnswerInterrupt(this);
  }
}

// Only OnPass is updated; WhileCode is not.
void TRepeat::Update() { UpdateAll(OnPass); }

void TCondition::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Expression", OffsetOf(&Expression), pkExpressionCode);
  AddProperty(list, "ThenCommands", OffsetOf(&ThenCommands), pkComponentList);
  AddProperty(list, "ElseCommands", OffsetOf(&ElseCommands), pkComponentList);
}

void TCondition::Execute() {
  ExecuteCode(Expression);
  ExecuteAll(ExpressionResultIsTrue() ? ThenCommands : ElseCommands);
}

// Both branches are updated, whichever one the last Execute chose.
void TCondition::Update() {
  UpdateAll(ThenCommands);
  UpdateAll(ElseCommands);
}

}  // namespace vanu
