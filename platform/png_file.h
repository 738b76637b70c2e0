// Writing pictures as PNG files.
#pragma once

#include <cstdint>
#include <string>

namespace vanu {

// Writes 8-bit RGBA pixels, top row first, as a PNG file, all or nothing
// (platform/output_file.h). False when the file cannot be written, with
// `error` set to the file and the reason when given.
bool WritePng(const std::string& path, int32_t width, int32_t height, const uint8_t* rgba,
              std::string* error = nullptr);

}  // namespace vanu
