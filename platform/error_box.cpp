/*
 * A flag gates the system error box. Once the box is enabled, fatal errors go to the same gated
 * box that ShowErrorBox uses after it prints to stderr.
 */
#include "platform/error_box.h"

#include <cstdio>

#include "core/fatal.h"

namespace vanu {

namespace {

bool BoxesEnabled = false;

void ShowBoxWhenEnabled(const char* text) {
  if (BoxesEnabled) ShowSystemErrorBox(text);
}

}  // namespace

void EnableErrorBoxes() {
  BoxesEnabled = true;
  SetFatalErrorHandler(ShowBoxWhenEnabled);
}

void ShowErrorBox(const char* text) {
  std::fprintf(stderr, "VANU Error: %s\n", text);
  std::fflush(stderr);
  ShowBoxWhenEnabled(text);
}

}  // namespace vanu
