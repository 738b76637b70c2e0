// PNG files are encoded here, the same on every platform: stb_image_write
// lays out the file and filters the rows, zlib compresses them (better and
// faster than stb's own deflate, which the browser's player uses: it has no
// zlib).
#include "platform/png_file.h"

#ifndef VANU_NO_ZLIB
#include <zlib.h>
#endif

#include <cstdlib>

#include "platform/output_file.h"

#ifndef VANU_NO_ZLIB
namespace {

// stb_image_write's hook for compression: a buffer from malloc, which it
// frees, or null when zlib fails.
unsigned char* CompressWithZlib(unsigned char* data, int size, int* compressedSize, int level) {
  uLongf bound = compressBound(static_cast<uLong>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(bound));
  if (out && compress2(out, &bound, data, static_cast<uLong>(size), level) == Z_OK) {
    *compressedSize = static_cast<int>(bound);
    return out;
  }
  std::free(out);
  return nullptr;
}

}  // namespace
#define STBIW_ZLIB_COMPRESS CompressWithZlib
#endif

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace vanu {

namespace {

void AppendBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  const auto* from = static_cast<const uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
}

}  // namespace

bool WritePng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgba, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string reason = path + ": the picture could not be encoded";
  const bool encoded = width > 0 && height > 0 &&
                       stbi_write_png_to_func(&AppendBytes, &bytes, width, height, 4, rgba, width * 4) != 0;
  const bool written = encoded && WriteOutputFile(path, bytes, false, reason);
  if (!written && error) *error = reason;
  return written;
}

}  // namespace vanu
