#include "support/run_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

namespace vanu::test {

TProcess RunProcess(const std::string& command) {
  TProcess result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    result.Output = "cannot start " + command;
    return result;
  }
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.Output.append(buffer, n);
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TProcess RunWindowedProcess(const std::string& command) {
  return RunProcess((std::getenv("DISPLAY") ? "SDL_VIDEODRIVER=x11 " : "") + command);
}

}  // namespace vanu::test
