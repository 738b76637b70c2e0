/*
 * Registers the six command classes under their TClassIds, taking them from the event, flow,
 * refresh and web headers. TJTimer is declared in event_commands.h beside TKeyPress.
 */
#include "commands/commands_init.h"

#include "commands/event_commands.h"
#include "commands/flow_commands.h"
#include "commands/refresh_content.h"
#include "commands/web_open.h"
#include "core/registry.h"

namespace vanu {

void InitCommands() {
  RegisterComponentClass<TRepeat>(TClassId::Repeat);
  RegisterComponentClass<TCondition>(TClassId::Condition);
  RegisterComponentClass<TKeyPress>(TClassId::KeyPress);
  RegisterComponentClass<TRefreshContent>(TClassId::RefreshContent);
  RegisterComponentClass<TJTimer>(TClassId::Timer);
  RegisterComponentClass<TWebOpen>(TClassId::WebOpen);
}

}  // namespace vanu
