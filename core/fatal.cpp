#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace vanu {

namespace {
TFatalErrorHandler FatalHandler = nullptr;
}

void SetFatalErrorHandler(TFatalErrorHandler handler) { FatalHandler = handler; }

void FatalError(const std::string& message) {
  std::fprintf(stderr, "VANU Error: %s\n", message.c_str());
  std::fflush(stderr);
  if (FatalHandler) FatalHandler(message.c_str());
  std::exit(1);
}

}  // namespace vanu
