#include "app/app_init.h"

#include "app/app_state.h"
#include "app/application.h"
#include "core/registry.h"
#include "expr/builtins.h"

namespace vanu {

void InitApplication() {
  RegisterComponentClass<TJApplication>(61, "Application");
  RegisterComponentClass<TAppState>(62, "AppState");
  RegisterComponentClass<TSetAppState>(63, "SetAppState");
  // The quit built-in function ends the frame loop after the current frame.
  SetQuitHandler([] {
    if (TheApplication) TheApplication->Terminate = true;
  });
}

}  // namespace vanu
