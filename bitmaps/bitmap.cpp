#include "bitmaps/bitmap.h"

#include "core/registry.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

struct TFilterEntry {
  GLint Minification;
  GLint Magnification;
};

const TFilterEntry FilterTable[] = {
    {GL_LINEAR, GL_LINEAR},
    {GL_NEAREST, GL_NEAREST},
    {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
};

const TFilterEntry& FilterEntry(uint8_t filter) { return FilterTable[filter <= bfMipmap ? filter : uint8_t{bfLinear}]; }

}  // namespace

int32_t BitmapSize(uint8_t exponent) {
  return 16 << (exponent < BitmapSizeCount ? exponent : BitmapSizeCount - 1);
}

TJBitmap::~TJBitmap() { ReleaseTexture(); }

void TJBitmap::DeclareProperties(TJPropertyList& list) {
  TContent::DeclareProperties(list);
  AddProperty(list, "Width", OffsetOf(&Width), pkByte).DefaultByte(2);
  AddProperty(list, "Height", OffsetOf(&Height), pkByte).DefaultByte(2);
  AddProperty(list, "Filter", OffsetOf(&Filter), pkByte);
}

void TJBitmap::Update() {
  if (!Valid || Changed || Producers->Changed) Refresh();
}

// Anything but a bitmap (a mesh producer misplaced in a bitmap's list) is
// destroyed and leaves the bitmap without an image.
void TJBitmap::TakeOver(TContent* produced) {
  ReleaseTexture();
  auto* result = dynamic_cast<TJBitmap*>(produced);
  if (!result) {
    DestroyComponent(produced);
    return;
  }
  TextureName = result->TextureName;
  ContentBytes = result->ContentBytes;
  result->ContentBytes = 0;
  TextureWidth = result->TextureWidth;
  TextureHeight = result->TextureHeight;
  Valid = result->Valid;
  Width = result->Width;
  Height = result->Height;
  Filter = result->Filter;
  PendingPixels = result->PendingPixels;
  PendingFormat = result->PendingFormat;
  PendingType = result->PendingType;
  result->TextureName = 0;
  result->Valid = false;
  DestroyComponent(result);
}

void TJBitmap::Bind() {
  if (!Valid) Refresh();
  gl.BindTexture(GL_TEXTURE_2D, TextureName);
}

void TJBitmap::Refresh() {
  const TRunningNote note(this);
  ReleaseTexture();
  if (Producers->Count > 0) {
    ProduceContent(this);  // also clears both changed flags
  } else {
    CreateTexture();
    Changed = false;
    Producers->Changed = false;
  }
  Valid = true;
  if (InterruptRequested()) AnswerInterrupt(this);  // a stop during a driver call
}

// Without pending pixels the texture starts transparent black. It counts 4
// bytes a pixel against the content budget, a third more with mipmaps.
void TJBitmap::CreateTexture() {
  const int64_t bytes = int64_t{4} * PixelCount();
  ChargeContent(this, Filter == bfMipmap ? bytes + bytes / 3 : bytes, ContentBytes);
  gl.GenTextures(1, &TextureName);
  gl.BindTexture(GL_TEXTURE_2D, TextureName);
  const TFilterEntry& filter = FilterEntry(Filter);
  if (Filter == bfMipmap) gl.TexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
  const int32_t w = PixelWidth(), h = PixelHeight();
  TextureWidth = w;
  TextureHeight = h;
  if (PendingPixels) {
    gl.TexImage2D(GL_TEXTURE_2D, 0, 4, w, h, 0, PendingFormat, PendingType, PendingPixels);
    PendingPixels = nullptr;
  } else {
    const std::vector<uint8_t> blank(static_cast<size_t>(w) * h * 4, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, 4, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, blank.data());
  }
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter.Magnification);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter.Minification);
}

// A tree destroyed after OpenGL was unloaded (the tools) has nothing to
// delete any more.
void TJBitmap::ReleaseTexture() {
  ReleaseContent(ContentBytes);
  if (!Valid) return;
  Valid = false;
  if (TextureName && gl.DeleteTextures) gl.DeleteTextures(1, &TextureName);
  TextureName = 0;
}

void TJBitmap::SetPendingPixels(const void* pixels, GLenum format, GLenum type) {
  PendingPixels = pixels;
  PendingFormat = format;
  PendingType = type;
}

std::vector<float> TJBitmap::ReadPixelsRGBA() { return ReadPixels(GL_RGBA, 4); }
std::vector<float> TJBitmap::ReadPixelsRGB() { return ReadPixels(GL_RGB, 3); }

// A bitmap without an image, or whose size properties no longer match its
// texture, reads as zeros.
std::vector<float> TJBitmap::ReadPixels(GLenum format, int32_t components) {
  std::vector<float> pixels(static_cast<size_t>(PixelCount()) * components, 0.0f);
  Bind();
  if (TextureName && TextureWidth == PixelWidth() && TextureHeight == PixelHeight()) {
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.GetTexImage(GL_TEXTURE_2D, 0, format, GL_FLOAT, pixels.data());
  }
  return pixels;
}

// The room for the new bitmap's texture is asked for before the bitmap
// exists: a game ended there (a trapped FatalError unwinding) leaves no
// bitmap that no list holds yet.
TJBitmap* CreateLike(const TJBitmap* like) {
  int64_t room = 0;
  const int64_t bytes = int64_t{4} * like->PixelCount();
  ChargeContent(like, like->Filter == bfMipmap ? bytes + bytes / 3 : bytes, room);
  ReleaseContent(room);
  const TJComponentInfo& bitmapClass = *GetInfoById(static_cast<int>(TClassId::Bitmap));
  auto* bitmap = static_cast<TJBitmap*>(CreateComponent(bitmapClass, nullptr));
  bitmap->Width = like->Width;
  bitmap->Height = like->Height;
  bitmap->Filter = like->Filter;
  return bitmap;
}

void BindBitmap(TJComponent* bitmap) {
  if (auto* b = dynamic_cast<TJBitmap*>(bitmap)) {
    b->Bind();
  } else {
    gl.BindTexture(GL_TEXTURE_2D, 0);
  }
}

}  // namespace vanu
