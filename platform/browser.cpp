// Opening a web address in the user's browser: the address is checked
// here, then handed to the back end (or to the tests' stand-in).
#include "platform/web.h"
#include "platform/web_rules.h"

namespace vanu {

namespace {

// The tests' stand-in for the system's URL handler; null uses the system's.
TUrlOpener UrlOpener = nullptr;

}  // namespace

bool OpenWebBrowser(const char* address) {
  if (!IsWebAddress(address)) return false;
  if (UrlOpener) return UrlOpener(address);
  return OpenUrlWithSystem(address);
}

void SetUrlOpener(TUrlOpener opener) { UrlOpener = opener; }

}  // namespace vanu
