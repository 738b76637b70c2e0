#include "app/load_application.h"

#include "core/fatal.h"
#include "expr/compile.h"

namespace vanu {

TJApplication* LoadApplication(const TProjectSources& sources) { return AdoptApplication(LoadProject(sources)); }

TJApplication* AdoptApplication(TJComponent* root) {
  auto* app = dynamic_cast<TJApplication*>(root);
  if (!app) FatalError("the project's root is not an application");
  CheckAllCode(app);
  TheApplication = app;
  return app;
}

}  // namespace vanu
