// Animated GIF files, written frame by frame so that a long run needs the
// memory of one frame only. Frames are scaled down by a whole factor to fit
// MaxGifWidth x MaxGifHeight, and each gets its own 256-colour palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_file.h"

struct GifFileType;

namespace vanu {

constexpr int32_t MaxGifWidth = 640;
constexpr int32_t MaxGifHeight = 480;

class TGifWriter {
 public:
  TGifWriter() = default;
  ~TGifWriter();
  TGifWriter(const TGifWriter&) = delete;
  TGifWriter& operator=(const TGifWriter&) = delete;

  // Creates the file for frames of width x height pixels, each shown for
  // delay hundredths of a second, the animation repeating for ever. False,
  // with Error set, when the file cannot be created. The file is written all
  // or nothing (platform/output_file.h): until Close, a file the path named
  // keeps what it held.
  bool Open(const std::string& path, int32_t width, int32_t height, int32_t delay);
  // Appends a frame of the size given to Open: 8-bit RGBA, top row first.
  bool AddFrame(const uint8_t* rgba);
  // Ends the file. False, with Error set, when anything could not be written.
  bool Close();

  const std::string& Error() const { return Message; }
  int32_t Width() const { return OutWidth; }
  int32_t Height() const { return OutHeight; }

 private:
  bool Fail(int code);

  GifFileType* File = nullptr;
  TOutputFile Output;
  std::string Path;
  std::string Message;
  int32_t InWidth = 0, InHeight = 0, Factor = 1;
  int32_t OutWidth = 0, OutHeight = 0;
  int32_t Delay = 0;
  // The scaled frame's channels and its palette indices, reused every frame.
  std::vector<uint8_t> Red, Green, Blue, Indices;
};

}  // namespace vanu
