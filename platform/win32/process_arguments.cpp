/*
 * Rebuilds the arguments as UTF-8 from the process's UTF-16 command line, split by the system's
 * rules; argv is used only if that split fails.
 */
#include "platform/command_line.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_platform.h"

#include <shellapi.h>

namespace vanu {

std::vector<std::string> ProcessArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace vanu
