#include "platform/png_file.h"

#include <png.h>

#include <csetjmp>

#include "platform/output_file.h"

namespace vanu {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}

void NoFlush(png_structp) {}

// libpng prints its errors and warnings itself unless given these: the
// caller's one message says what failed.
[[noreturn]] void QuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void QuietWarning(png_structp, png_const_charp) {}

// Encodes the picture into `bytes`. libpng reports errors by longjmp; only
// plain data lives in this frame.
bool EncodeRows(std::vector<uint8_t>& bytes, int32_t width, int32_t height, const uint8_t* rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &QuietError, &QuietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, &AppendBytes, &NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgba, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason = path + ": the picture could not be encoded";
  const bool written = width > 0 && height > 0 && EncodeRows(bytes, width, height, rgba) &&
                       WriteOutputFile(path, bytes, false, reason);
  if (!written && error) *error = reason;
  return written;
}

}  // namespace vanu
