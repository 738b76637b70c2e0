// Control flow for command lists: TRepeat runs a list a number of times or
// while compiled code yields true; TCondition chooses one of two lists by
// the value of compiled code. Both forward Update to their lists.
#pragma once

#include <cstdint>

#include "core/command.h"

namespace vanu {

class TRepeat : public TCommand {
 public:
  int32_t Count = 0;                  // passes when WhileCode is empty; read once per execution
  TJComponentList* OnPass = nullptr;
  TJComponentList* WhileCode = nullptr;
  int32_t PassNumber = 0;             // the current pass from 0; after the loop, the passes made

  void DeclareProperties(TJPropertyList& list) override;
  // With WhileCode: runs it before every pass and stops when the result is
  // false (0, -0 or NaN); there is no limit on the passes.
  void Execute() override;
  void Update() override;
};

class TCondition : public TCommand {
 public:
  TJComponentList* Expression = nullptr;
  TJComponentList* ThenCommands = nullptr;
  TJComponentList* ElseCommands = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  // An empty Expression leaves the decision to the result of the last code
  // that returned a value, wherever it ran.
  void Execute() override;
  void Update() override;
};

}  // namespace vanu
