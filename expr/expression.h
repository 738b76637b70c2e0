// The command that runs a code list when it is executed.
#pragma once

#include "core/command.h"

namespace vanu {

class TJExpression : public TCommand {
 public:
  TJComponentList* Code = nullptr;
  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

}  // namespace vanu
