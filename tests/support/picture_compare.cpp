/*
 * Loads reference pictures with stb_image and compares a rendered RGBA frame against one channel
 * by channel, building a difference image as it goes. A pass returns an empty string. On a
 * mismatch it writes the frame, and the difference image when the sizes agree, under the build
 * tree, and returns a message naming them.
 */
#include "support/picture_compare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/png_file.h"

// stb_image reads the references the same on every platform the tests run on.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace vanu::test {

std::vector<uint8_t> ReadPngFile(const std::string& path, int32_t& width, int32_t& height) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  width = data ? w : 0;
  height = data ? h : 0;
  // A failed load yields zero width and height and an empty vector, which the size check in
  // ComparePicture then reports.
  std::vector<uint8_t> pixels(data, data + (data ? size_t(w) * size_t(h) * 4 : 0));
  stbi_image_free(data);
  return pixels;
}

std::string ComparePicture(const std::string& referencePath, const std::string& name, int32_t width,
                           int32_t height, const std::vector<uint8_t>& rgba, int tolerance) {
  if (std::getenv("VANU_WRITE_PICTURES")) {
    WritePng(referencePath.c_str(), width, height, rgba.data());
    return "wrote the reference " + referencePath;
  }
  int32_t refWidth = 0, refHeight = 0;
  const std::vector<uint8_t> reference = ReadPngFile(referencePath, refWidth, refHeight);
  std::vector<uint8_t> diff(rgba.size(), 0);
  int32_t differing = 0;
  const bool sameSize = refWidth == width && refHeight == height;
  // The loop runs only when the sizes match, so indexing the reference stays in range.
  for (size_t i = 0; sameSize && i < rgba.size(); i += 4) {
    bool differs = false;
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(int(rgba[i + c]) - int(reference[i + c]));
      differs |= d > tolerance;
      // Differences are scaled by 8 and capped: 3 shows as 24, and 32 or more as 255.
      diff[i + c] = static_cast<uint8_t>(std::min(255, d * 8));
    }
    // Difference pixels are opaque so they stay visible in an image viewer.
    diff[i + 3] = 255;
    differing += differs;
  }
  // Only a same-sized frame with no pixel beyond tolerance passes.
  if (sameSize && differing == 0) return "";

  const std::filesystem::path dir = std::filesystem::path(VANU_BINARY_DIR) / "pictures";
  std::filesystem::create_directories(dir);
  const std::string actual = (dir / (name + ".actual.png")).string();
  const std::string difference = (dir / (name + ".diff.png")).string();
  WritePng(actual.c_str(), width, height, rgba.data());
  std::ostringstream message;
  if (!sameSize) {
    message << "reference " << referencePath << " is " << refWidth << "x" << refHeight << ", the frame " << width
            << "x" << height;
  } else {
    WritePng(difference.c_str(), width, height, diff.data());
    message << differing << " pixels differ from " << referencePath << " by more than " << tolerance
            << "; difference image: " << difference;
  }
  message << "; the frame: " << actual;
  return message.str();
}

}  // namespace vanu::test
