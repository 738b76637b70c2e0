// Every project of docs/tutorial.md, taken from the page itself, is built
// and played headless for two seconds, so the tutorial cannot drift from
// what the tools accept and the player runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace vanu {
namespace {

// The page's ```yaml blocks, in order.
std::vector<std::string> TutorialProjects() {
  std::ifstream file(VANU_SOURCE_DIR "/docs/tutorial.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::string page = text.str();
  std::vector<std::string> projects;
  const std::string open = "```yaml\n";
  for (size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
    at += open.size();
    const size_t end = page.find("```", at);
    if (end == std::string::npos) break;
    projects.push_back(page.substr(at, end - at));
    at = end + 3;
  }
  return projects;
}

TEST(Tutorial, EveryStepBuildsAndPlays) {
  const std::vector<std::string> projects = TutorialProjects();
  ASSERT_EQ(projects.size(), 6u) << "the tutorial has six steps";
  const std::string dir = testing::TempDir() + "vanu-tutorial-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string tool = VANU_BINARY_DIR "/vanu-tool";
  for (size_t i = 0; i < projects.size(); ++i) {
    const std::string step = dir + "/step" + std::to_string(i + 1);
    EXPECT_EQ(projects[i].rfind("# Step " + std::to_string(i + 1) + ":", 0), 0u) << projects[i].substr(0, 40);
    std::ofstream(step + ".yaml") << projects[i];
    const test::TProcess build = test::RunProcess(tool + " build " + step + ".yaml -o " + step + ".dat");
    ASSERT_EQ(build.Status, 0) << "step " << i + 1 << ":\n" << build.Output;
    const test::TProcess play =
        test::RunWindowedProcess(tool + " capture " + step + ".dat --frames 120 -o " + step + "-shots");
    EXPECT_EQ(play.Status, 0) << "step " << i + 1 << ":\n" << play.Output;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vanu
