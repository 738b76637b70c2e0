// Forces a content component (a bitmap, a mesh) to be produced again: code
// writes properties without marking anything, so a game that changes what
// content depends on says so with this command.
#pragma once

#include "core/command.h"

namespace vanu {

class TRefreshContent : public TCommand {
 public:
  TJComponent* Component = nullptr;  // none: the command does nothing

  void DeclareProperties(TJPropertyList& list) override;
  // Marks Component and its owners changed, then updates it: a bitmap
  // rebuilds at once, a mesh at its next draw.
  void Execute() override;
};

}  // namespace vanu
