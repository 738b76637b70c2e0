// Errors show on the page, over the canvas (the page's Module.showError),
// as well as on the browser's console.
#include <emscripten.h>

#include "platform/error_box.h"

namespace vanu {

namespace {

EM_JS(void, ShowOnPage, (const char* text), {
  if (Module['showError']) Module['showError'](UTF8ToString(text));
});

}  // namespace

void ShowSystemErrorBox(const char* text) { ShowOnPage(text); }

}  // namespace vanu
