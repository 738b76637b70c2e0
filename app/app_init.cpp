#include "app/app_init.h"

#include "app/app_state.h"
#include "app/application.h"
#include "core/registry.h"
#include "expr/builtins.h"

namespace vanu {

void InitApplication() {
  RegisterComponentClass<TJApplication>(TClassId::Application);
  RegisterComponentClass<TAppState>(TClassId::AppState);
  RegisterComponentClass<TSetAppState>(TClassId::SetAppState);
  // The quit built-in function ends the frame loop after the current frame.
  SetQuitHandler([] {
    if (TheApplication) TheApplication->Terminate = true;
  });
}

}  // namespace vanu
