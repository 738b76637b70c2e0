// Application states: phases of a game (title, playing, game over). At most
// one is active; it adds its lists to the application's frame and may stop
// model updates and collisions while it is active.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "core/state_base.h"

namespace vanu {

class TAppState : public TStateBase {
 public:
  uint8_t ModelsActive = 0;      // boolean: live models move while active
  uint8_t CollisionsActive = 0;  // boolean: collision checks run while active

  void DeclareProperties(TJPropertyList& list) override;
};

// Makes State the application's current state, then runs the old state's
// OnExit and the new state's OnEnter; both lists already see the new state
// as current. A null State leaves no state active.
class TSetAppState : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // switches the application's state
  TJComponent* State = nullptr;  // a TAppState; anything else counts as none

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

}  // namespace vanu
