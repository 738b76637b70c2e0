// Errors show on the page, over the canvas (the page's Module.showError),
// as well as on the browser's console.
#include <emscripten.h>

#include <cstdio>

#include "core/fatal.h"
#include "platform/error_box.h"

namespace vanu {

namespace {

EM_JS(void, ShowOnPage, (const char* text), {
  if (Module['showError']) Module['showError'](UTF8ToString(text));
});

}  // namespace

void EnableErrorBoxes() { SetFatalErrorHandler(ShowOnPage); }

void ShowErrorBox(const char* text) {
  std::fprintf(stderr, "VANU Error: %s\n", text);
  ShowOnPage(text);
}

}  // namespace vanu
