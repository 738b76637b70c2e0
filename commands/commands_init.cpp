#include "commands/commands_init.h"

#include "commands/event_commands.h"
#include "commands/flow_commands.h"
#include "commands/refresh_content.h"
#include "core/registry.h"

namespace vanu {

void InitCommands() {
  RegisterComponentClass<TRepeat>(55, "Repeat");
  RegisterComponentClass<TCondition>(56, "Condition");
  RegisterComponentClass<TKeyPress>(57, "KeyPress");
  RegisterComponentClass<TRefreshContent>(58, "RefreshContent");
  RegisterComponentClass<TJTimer>(59, "Timer");
}

}  // namespace vanu
