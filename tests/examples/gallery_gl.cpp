// The examples gallery: each example project under examples/ captured
// headless by vanu-tool at a fixed frame of the virtual clock and compared
// with its picture in docs/gallery/, which the README shows. A change that
// alters what an example draws fails here; when the change is wanted, the
// new frame (named in the message) replaces the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "runtime/headless.h"
#include "support/picture_compare.h"
#include "support/run_process.h"

namespace vanu {
namespace {

struct TExample {
  const char* Name;  // examples/<Name>.yaml, docs/gallery/<Name>.png
  int Frame;         // the frame captured, from 0, at 60 frames per second
  // The reference when it is not the gallery's picture, from the source tree.
  const char* Picture = nullptr;
};

const TExample Gallery[] = {
    {"demo", 299},  // the title screen's attract mode, five seconds in
    {"meshes", 59},
    {"materials", 1},
    {"bitmaps", 1},
    {"collisions", 239},
    {"particles", 119},
    {"render_target", 119},
    // The sparks of the demo's first catch (at frame 226), over the sky.
    {"demo", 236, "tests/examples/pictures/demo_sparks.png"},
};

std::string TestName(const TExample& example) {
  return example.Picture ? std::filesystem::path(example.Picture).stem().string() : example.Name;
}

void PrintTo(const TExample& example, std::ostream* out) { *out << TestName(example); }

class GalleryPicture : public testing::TestWithParam<TExample> {};

TEST_P(GalleryPicture, MatchesTheGallery) {
  const TExample& example = GetParam();
  const std::string dir = testing::TempDir() + "vanu-gallery-" + TestName(example) + "-" + std::to_string(getpid());
  const test::TProcess capture = test::RunWindowedProcess(
      std::string(VANU_BINARY_DIR) + "/vanu-tool capture " + VANU_BINARY_DIR + "/examples/" + example.Name +
      ".dat --frames " + std::to_string(example.Frame + 1) + " -o " + dir);
  ASSERT_EQ(capture.Status, 0) << capture.Output;
  int32_t width = 0, height = 0;
  const std::vector<uint8_t> rgba = test::ReadPngFile(HeadlessFramePath(dir, example.Frame), width, height);
  ASSERT_FALSE(rgba.empty()) << capture.Output;
  const std::string picture =
      example.Picture ? example.Picture : std::string("docs/gallery/") + example.Name + ".png";
  EXPECT_EQ(test::ComparePicture(std::string(VANU_SOURCE_DIR) + "/" + picture, "gallery_" + TestName(example),
                                 width, height, rgba, 3),
            "");
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Examples, GalleryPicture, testing::ValuesIn(Gallery),
                         [](const testing::TestParamInfo<TExample>& info) { return TestName(info.param); });

}  // namespace
}  // namespace vanu
