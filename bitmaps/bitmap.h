// The bitmap: content whose pixels live in one OpenGL texture, made on
// demand, either blank, from pixels handed over for upload, or by running
// the bitmap's producer list. It also offers the services producers are
// built on: scratch bitmaps of the same size, read-back as float pixels,
// and drawing into the bitmap with OpenGL.
//
// Pixel buffers are tightly packed rows, bottom row first (the first pixel
// is texture coordinate (0, 0)); float buffers hold 4 (RGBA) or 3 (RGB)
// floats per pixel. Sizes are powers of two, so producers wrap around the
// edges with bit masks and every result tiles.
//
// Main thread only, with the rendering context current.
#pragma once

#include <cstdint>
#include <vector>

#include "core/content.h"
#include "core/enumeration.h"
#include "platform/gl.h"

namespace vanu {

// Width and Height are exponents: 16 shifted left by the value. The table
// ends at 2048; a larger exponent gives 2048, so a damaged or hostile value
// can neither overflow the shift nor ask for gigabytes of pixels.
inline constexpr int32_t BitmapSizeCount = 8;
int32_t BitmapSize(uint8_t exponent);

// A bitmap's Filter (mipmaps are generated on every upload and every copy
// into level 0). Values above 2 filter as Linear.
#define VANU_BITMAP_FILTERS(X)                   \
  X(bfLinear, 0, "Linear", "smooth when scaled") \
  X(bfNearest, 1, "Nearest", "hard pixel edges") \
  X(bfMipmap, 2, "Mipmap", "smooth, with smaller copies for distant surfaces")
VANU_ENUMERATION(TBitmapFilter, BitmapFilterValues, VANU_BITMAP_FILTERS);

// What BeginRenderTo saves and EndRenderTo gives back.
struct TRenderToState {
  GLuint Framebuffer = 0;      // the off-screen target, 0 on the window path
  GLuint Renderbuffer = 0;     // its colour storage, the bitmap's size
  GLint PreviousFramebuffer = 0;
  GLint PreviousProgram = 0;
  GLfloat Projection[16] = {};
  GLfloat ModelView[16] = {};
  GLfloat Texture[16] = {};    // unit 0's texture matrix
};

class TJBitmap : public TContent {
 public:
  // ---- Properties, after RefId and Producers ----------------------------
  uint8_t Width = 0;   // exponent, default 2 (64 pixels)
  uint8_t Height = 0;  // exponent, default 2
  uint8_t Filter = 0;  // TBitmapFilter

  // ---- Run-time fields ----------------------------------------------------
  GLuint TextureName = 0;  // 0 when there is none
  // The size the texture was made with. Code may write Width and Height
  // without marking the bitmap changed; read-back then reads nothing rather
  // than more pixels than the buffer sized from the properties holds.
  int32_t TextureWidth = 0;
  int32_t TextureHeight = 0;
  bool Valid = false;      // the texture reflects the current producers and properties
  int64_t ContentBytes = 0;  // the texture's bytes, counted against the content budget
  const void* PendingPixels = nullptr;  // not owned; uploaded by the next Refresh
  GLenum PendingFormat = GL_RGBA;       // GL_RGB or GL_RGBA
  GLenum PendingType = GL_UNSIGNED_BYTE;// GL_UNSIGNED_BYTE or GL_FLOAT
  TRenderToState RenderTo;

  ~TJBitmap() override;
  void DeclareProperties(TJPropertyList& list) override;
  // Refreshes when invalid, or when the bitmap or its producer list is
  // marked changed; otherwise does nothing.
  void Update() override;
  // Takes the texture, valid flag, size, filter and pending pixels of a
  // bitmap the producers made, and destroys it.
  void TakeOver(TContent* produced) override;

  int32_t PixelWidth() const { return BitmapSize(Width); }
  int32_t PixelHeight() const { return BitmapSize(Height); }
  int32_t PixelCount() const { return PixelWidth() * PixelHeight(); }

  // Refreshes when invalid, then binds the texture to the active unit's
  // GL_TEXTURE_2D (texture 0 when the producers left no image). This is what
  // a material's texture layer calls.
  void Bind();
  // Makes the texture again: from the producers when there are any, else
  // blank or from the pending pixels. Clears both changed flags and leaves
  // the bitmap valid, also when the producers left nothing (no image then).
  void Refresh();
  void ReleaseTexture();
  // Hands pixels over for upload at the next Refresh (normally the first
  // Bind). The caller keeps the memory and must keep it until then.
  void SetPendingPixels(const void* pixels, GLenum format, GLenum type);
  // Binds (producing first when needed) and reads level 0 back: width x
  // height x 4 (RGBA) or x 3 (RGB) floats.
  std::vector<float> ReadPixelsRGBA();
  std::vector<float> ReadPixelsRGB();

  // Drawing into the bitmap: coordinates run from -1 to 1 across it in x and
  // y. Drawing goes to an off-screen frame buffer of the bitmap's own size
  // when frame buffer objects are available (else to the lower-left corner
  // of the current draw buffer), with only this state in force: no lighting,
  // culling, depth test, blending, alpha or stencil test, fog, shader or
  // texturing on any unit, filled polygons, identity texture matrix, white
  // colour. EndRenderTo copies what was drawn into level 0 and gives back
  // all of it, matrices, frame buffer and program included, so production
  // may run in the middle of a render pass.
  void BeginRenderTo();
  void EndRenderTo();

 private:
  void CreateTexture();
  std::vector<float> ReadPixels(GLenum format, int32_t components);
};

// A bitmap with no owner, no producers and no texture, with the size and
// filter of `like`. Producers make their outputs and scratch bitmaps so.
TJBitmap* CreateLike(const TJBitmap* like);

// Binds `bitmap` when it is one, texture 0 otherwise: for a material layer
// whose reference may name anything.
void BindBitmap(TJComponent* bitmap);

}  // namespace vanu
