/*
 * Copies the back buffer into an RGBA byte array with the top row first. Rows are packed tightly,
 * and the pixel-store state is restored afterwards.
 */
#include <algorithm>

#include "platform/gl.h"
#include "platform/window.h"
#include "platform/frame_capture.h"

namespace vanu {

void ReadFramePixels(std::vector<uint8_t>& rgba) {
  const int32_t width = ScreenWidth();
  const int32_t height = ScreenHeight();
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  // A zero-sized screen yields an empty array and makes no GL calls.
  if (rgba.empty()) return;
  gl.PushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl.ReadBuffer(GL_BACK);
  gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  gl.PopClientAttrib();
  // OpenGL delivers the bottom row first.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  // Swapping row pairs from both ends reverses the row order in place. The middle row of an odd
  // height stays where it is.
  for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    const auto topRow = rgba.begin() + top * rowBytes;
    std::swap_ranges(topRow, topRow + rowBytes, rgba.begin() + bottom * rowBytes);
  }
}

}  // namespace vanu
