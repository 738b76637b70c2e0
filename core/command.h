// Commands: components that are executed when the list holding them runs.
#pragma once

#include "core/component.h"

namespace vanu {

class TCommand : public TJComponent {
 public:
  virtual void Execute() = 0;
};

// A command that runs a nested list as one step; in a content or render list
// it forwards the update to everything inside it.
class TLogicalGroup : public TCommand {
 public:
  TJComponentList* Commands = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override { ExecuteAll(Commands); }
  void Update() override { UpdateAll(Commands); }
};

}  // namespace vanu
