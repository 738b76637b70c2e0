/*
 * Runs shell commands for tests, gathering their joined output and exit status, and names the
 * player program the tests drive. RunWindowedProcess only prefixes an SDL setting before calling
 * RunProcess. The player helpers each read VANU_TEST_PLAYER when called, so they agree while the
 * environment stays the same.
 */
#include "support/run_process.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vanu::test {

TProcess RunProcess(const std::string& command) {
  TProcess result;
  // Appending 2>&1 sends standard error into the same pipe, so Output holds both streams.
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    result.Output = "cannot start " + command;
    return result;
  }
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.Output.append(buffer, n);
  const int status = pclose(pipe);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Output = WithUnixLineEnds(result.Output);
  return result;
}

std::string WithUnixLineEnds(const std::string& text) {
  std::string unix;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) unix += text[i];
  return unix;
}

TProcess RunWindowedProcess(const std::string& command) {
  return RunProcess((std::getenv("DISPLAY") ? "SDL_VIDEODRIVER=x11 " : "") + command);
}

std::vector<std::string> PlayerCommand() {
  const char* chosen = std::getenv("VANU_TEST_PLAYER");
  if (!chosen || !*chosen) return {VANU_BINARY_DIR "/vanu"};
  std::istringstream words(chosen);
  std::vector<std::string> command;
  for (std::string word; words >> word;) command.push_back(word);
  return command;
}

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

}  // namespace

std::string PlayerCommandLine() { return Joined(PlayerCommand()); }

std::string PlayerRunnerLine() {
  std::vector<std::string> runner = PlayerCommand();
  // Drops the last word, the player program itself, so this build's default one-word command
  // leaves an empty line.
  runner.pop_back();
  return Joined(runner);
}

bool PlayerIsThisBuilds() {
  const char* chosen = std::getenv("VANU_TEST_PLAYER");
  return !chosen || !*chosen;
}

}  // namespace vanu::test
