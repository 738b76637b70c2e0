// Render targets: an off-screen colour texture with its own depth buffer,
// drawn into between a TSetRenderTarget naming it and one naming none, and
// shown by a material layer whose RenderTarget names it. Nothing here runs
// without the frame-buffer entry points.
#pragma once

#include <cstdint>

#include "core/component.h"
#include "platform/gl.h"
#include "render/render_command.h"

namespace vanu {

// A render target is at most this many pixels wide and high (or the
// driver's largest texture, when that is smaller): 128 MiB of colour and
// depth at the largest, so a few targets of any size a project names fit the
// content budget.
inline constexpr int32_t MaxRenderTargetSize = 4096;

class TRenderTarget : public TJComponent {
 public:
  uint8_t WidthShift = 0;   // with FixedWidth 0: the viewport width >> this
  uint8_t HeightShift = 0;  // with FixedHeight 0: the viewport height >> this
  int32_t FixedWidth = 0;   // pixels; 0 follows the viewport
  int32_t FixedHeight = 0;
  uint8_t ClearOnSelect = 0;  // boolean: clear colour and depth on each selection
  TColorF ClearColor{};       // red, green and blue; the clear alpha is always 0

  // Run-time OpenGL names, 0 until first activated, and the size they were
  // made with.
  GLuint Texture = 0;
  GLuint DepthBuffer = 0;
  GLuint FrameBuffer = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // 8 bytes a pixel (colour and depth), counted against the content budget.
  int64_t ContentBytes = 0;

  ~TRenderTarget() override;
  void DeclareProperties(TJPropertyList& list) override;

  // Makes the target the draw destination at its current size (objects
  // made on first use and remade when the size changed), sets the viewport
  // and the application's ActualViewportRatio to it, and clears it when
  // ClearOnSelect.
  void Activate();
 private:
  void CreateObjects(int32_t w, int32_t h);
  void Release();
};

// Selects RenderTarget as the destination of what the render pass draws
// next, or the window again when it is empty.
class TSetRenderTarget : public TRenderCommand {
 public:
  TJComponent* RenderTarget = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// The size a target draws at: the fixed size, or the viewport's shifted
// right (a shift past 31 gives 0); then within 1 .. maxSize, so no size a
// project gives reaches the driver as 0 or beyond what it can make.
int32_t RenderTargetSize(int32_t fixed, int32_t viewport, uint8_t shift, int32_t maxSize);

// Binds the target's colour texture to the active unit: texture 0 for a
// target never activated, or when `target` is not a render target (a
// reference may name anything).
void BindRenderTarget(TJComponent* target);

// `c` as a render target, or null when it is none.
TRenderTarget* AsRenderTarget(TJComponent* c);

}  // namespace vanu
