/*
 * Writes an animated GIF frame by frame through giflib into a TOutputFile. Builds with
 * VANU_NO_GIFLIB instead fail at Open with a fixed message. Open checks the size, picks a whole
 * downscale factor, and writes the screen description and a loop-forever extension. AddFrame
 * averages each factor-square block, quantizes to a 256-colour map and writes one image with its
 * delay. Close ends the file and finishes the output. Fail keeps only the first message, so later
 * errors never replace the first cause.
 */
#include "platform/gif_file.h"

#ifdef VANU_NO_GIFLIB

// Builds without giflib (the Windows player) write no GIFs: a run asked for
// one stops with this message before its first frame.
namespace vanu {

TGifWriter::~TGifWriter() = default;
bool TGifWriter::Fail(int) { return false; }

bool TGifWriter::Open(const std::string& path, int32_t, int32_t, int32_t) {
  Path = path;
  Message = "could not write the GIF \"" + path + "\": this player writes no GIFs (the PNG frames and the WAV work)";
  return false;
}

bool TGifWriter::AddFrame(const uint8_t*) { return false; }
// Because Open always sets Message in this build, Close reports failure once Open has been called.
bool TGifWriter::Close() { return Message.empty(); }

}  // namespace vanu

#else

#include <gif_lib.h>

#include <algorithm>

namespace vanu {

namespace {

// The smallest whole factor that brings the frame within the limits.
int32_t ScaleFactor(int32_t width, int32_t height) {
  // These are ceiling divisions: a width just over twice MaxGifWidth gives 3. Frames within both
  // limits get factor 1.
  const int32_t byWidth = (width + MaxGifWidth - 1) / MaxGifWidth;
  const int32_t byHeight = (height + MaxGifHeight - 1) / MaxGifHeight;
  return std::max({1, byWidth, byHeight});
}

// NETSCAPE2.0 with a loop count of 0: browsers repeat the animation.
bool PutLoopForever(GifFileType* file) {
  static const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // Sub-block id 1 is followed by the loop count 0, written as two little-endian bytes.
  static const GifByteType loop[] = {1, 0, 0};
  return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, sizeof name, name) == GIF_OK &&
         EGifPutExtensionBlock(file, sizeof loop, loop) == GIF_OK && EGifPutExtensionTrailer(file) == GIF_OK;
}

// giflib's output: the file being written.
int WriteBytes(GifFileType* file, const GifByteType* bytes, int length) {
  // Returning 0 instead of length tells giflib that the write failed.
  return static_cast<TOutputFile*>(file->UserData)->Write(bytes, size_t(length)) ? length : 0;
}

}  // namespace

TGifWriter::~TGifWriter() {
  if (File) EGifCloseFile(File, nullptr);
}

bool TGifWriter::Fail(int code) {
  // The output's own reason, when it has one, is preferred to giflib's text for the code.
  if (Message.empty())
    Message = "could not write the GIF \"" + Path + "\": " +
              (Output.Reason().empty() ? std::string(GifErrorString(code)) : Output.Reason());
  return false;
}

bool TGifWriter::Open(const std::string& path, int32_t width, int32_t height, int32_t delay) {
  Path = path;
  Message.clear();
  if (width <= 0 || height <= 0) {
    Message = "a GIF needs frames of at least 1 x 1 pixels";
    return false;
  }
  if (!Output.Open(path)) return Fail(E_GIF_ERR_OPEN_FAILED);
  int error = 0;
  File = EGifOpen(&Output, &WriteBytes, &error);
  if (!File) return Fail(error);
  InWidth = width;
  InHeight = height;
  Factor = ScaleFactor(width, height);
  // Integer division drops leftover columns and rows. Width 1001 with factor 2 gives 500, so
  // AddFrame never reads the last source column.
  OutWidth = std::max(1, width / Factor);
  OutHeight = std::max(1, height / Factor);
  // GIF stores the delay in hundredths of a second in a 16-bit field. Values below 2 are raised to
  // 2, and values above 65535 are capped.
  Delay = std::clamp(delay, 2, 65535);
  const size_t pixels = size_t(OutWidth) * size_t(OutHeight);
  Red.resize(pixels);
  Green.resize(pixels);
  Blue.resize(pixels);
  Indices.resize(pixels);
  EGifSetGifVersion(File, true);
  if (EGifPutScreenDesc(File, OutWidth, OutHeight, 8, 0, nullptr) != GIF_OK || !PutLoopForever(File))
    return Fail(File->Error);
  return true;
}

bool TGifWriter::AddFrame(const uint8_t* rgba) {
  if (!File) return false;
  // Each output pixel is the mean of a Factor x Factor square of the frame.
  const int32_t area = Factor * Factor;
  for (int32_t y = 0; y < OutHeight; ++y) {
    for (int32_t x = 0; x < OutWidth; ++x) {
      int32_t sum[3] = {0, 0, 0};
      for (int32_t dy = 0; dy < Factor; ++dy) {
        // Source rows are InWidth pixels of 4 bytes each. Only the three colour bytes are summed,
        // so alpha is ignored.
        const uint8_t* p = rgba + (size_t(y * Factor + dy) * size_t(InWidth) + size_t(x * Factor)) * 4;
        for (int32_t dx = 0; dx < Factor; ++dx, p += 4)
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
      }
      const size_t at = size_t(y) * size_t(OutWidth) + size_t(x);
      Red[at] = uint8_t(sum[0] / area);
      Green[at] = uint8_t(sum[1] / area);
      Blue[at] = uint8_t(sum[2] / area);
    }
  }
  GifColorType colors[256];
  int colorCount = 256;
  if (GifQuantizeBuffer(unsigned(OutWidth), unsigned(OutHeight), &colorCount, Red.data(), Green.data(),
                        Blue.data(), Indices.data(), colors) != GIF_OK)
    return Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  ColorMapObject* map = GifMakeMapObject(256, colors);
  if (!map) return Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = Delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t extensionLength = EGifGCBToExtension(&control, extension);
  bool ok = EGifPutExtension(File, GRAPHICS_EXT_FUNC_CODE, int(extensionLength), extension) == GIF_OK &&
            EGifPutImageDesc(File, 0, 0, OutWidth, OutHeight, false, map) == GIF_OK;
  for (int32_t y = 0; ok && y < OutHeight; ++y)
    ok = EGifPutLine(File, Indices.data() + size_t(y) * size_t(OutWidth), OutWidth) == GIF_OK;
  // The map is freed after the image is written, whether or not writing succeeded.
  GifFreeMapObject(map);
  return ok || Fail(File->Error);
}

bool TGifWriter::Close() {
  if (!File) return Message.empty();
  int error = 0;
  const bool closed = EGifCloseFile(File, &error) == GIF_OK;
  // File is cleared first so the destructor never closes it a second time.
  File = nullptr;
  if (!closed) return Fail(error);
  if (!Message.empty()) return false;
  // Output.Finish is reached only when closing worked and no earlier step left a message.
  return Output.Finish() || Fail(E_GIF_ERR_CLOSE_FAILED);
}

}  // namespace vanu

#endif
