// Where the player finds its project file: what it says when the file is no
// regular file, too large or empty.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/load_application.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace vanu {
namespace {

namespace fs = std::filesystem;

TEST(ProjectFiles, UnreadableFilesSayWhy) {
  const fs::path dir = test::MakeTempDir("core-project-files");
  ASSERT_EQ(mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
  std::ofstream(dir / "empty.dat").close();
  std::ofstream(dir / "huge.dat").close();
  fs::resize_file(dir / "huge.dat", MaxFileBytes + 1);  // sparse: costs no disk
  const struct {
    TProjectSources Sources;
    const char* Message;
  } cases[] = {
      {{dir.string(), "", ""}, "could not read the project file .*: it is a directory, not a file"},
      {{(dir / "pipe.dat").string(), "", ""}, "it is a named pipe, not a regular file"},
      {{"/dev/zero", "", ""}, "it is a device, not a regular file"},
      {{(dir / "huge.dat").string(), "", ""}, "it is 1073741825 bytes, more than the 1 GiB a file read whole may hold"},
      {{(dir / "empty.dat").string(), "", ""}, "could not read the project file .*empty.dat.: it is empty"},
      // The loose file beside the player: there but unreadable, or not there at all.
      {{"", (dir / "none").string(), dir.string()}, "could not read the project file .*: it is a directory"},
      {{"", (dir / "none").string(), (dir / "missing.dat").string()}, "no project found: .* does not exist"},
  };
  for (const auto& c : cases) EXPECT_EXIT(LoadProject(c.Sources), testing::ExitedWithCode(1), c.Message);
}


// Project text where a block belongs says what to do rather than "damaged";
// a block that is not text keeps the reader's own message.
TEST(LoadProject, ProjectTextIsNamedAsSuch) {
  const std::string path = test::MakeTempDir("reader") + "/text_not_block.yaml";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("Application:\n  Caption: Pong\n", f);
  std::fclose(f);
  TProjectSources sources;
  sources.ProjectFile = path;
  EXPECT_EXIT(LoadProject(sources), testing::ExitedWithCode(1),
              "is project text, not a project block: build it first with \"vanu-tool build ");
  f = std::fopen(path.c_str(), "wb");
  std::fputs("Application", f);
  std::fputc(0, f);
  std::fclose(f);
  EXPECT_EXIT(LoadProject(sources), testing::ExitedWithCode(1), "project block is damaged");
}

}  // namespace
}  // namespace vanu
