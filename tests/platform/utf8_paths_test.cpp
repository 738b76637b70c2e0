// Paths with characters beyond ASCII reach the system whole: the engine's
// UTF-8 text is what the file system holds, on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/utf8_path.h"

namespace vanu {
namespace {

TEST(Utf8Paths, AFileIsWrittenReplacedReadAndStamped) {
  namespace fs = std::filesystem;
  const std::string name = "sp\xC3\xA9l \xE2\x9C\x93.dat";  // "spél ✓.dat"
  const std::string dir = testing::TempDir() + "vanu-\xC3\xA4\xE6\x97\xA5";  // "vanu-ä日"
  std::error_code error;
  fs::remove_all(PathFromUtf8(dir), error);
  ASSERT_TRUE(fs::create_directories(PathFromUtf8(dir), error)) << error.message();
  const std::string path = dir + "/" + name;

  std::string why;
  ASSERT_TRUE(WriteOutputFile(path, {1, 2, 3}, false, why)) << why;
  ASSERT_TRUE(WriteOutputFile(path, {4, 5}, false, why)) << why;  // replaced whole
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes, why)) << why;
  EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
  const TFileStamp stamp = StampFile(path);
  EXPECT_EQ(stamp.Kind, 1);
  EXPECT_EQ(stamp.Size, 2u);

  // The one file there has the very name written (no temporary file left,
  // no name garbled through a narrow code page).
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(dir)))
    names.push_back(Utf8FromPath(entry.path().filename()));
  EXPECT_EQ(names, std::vector<std::string>{name});
  fs::remove_all(PathFromUtf8(dir), error);
}

}  // namespace
}  // namespace vanu
