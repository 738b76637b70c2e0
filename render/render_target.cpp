/*
 * Manages off-screen render targets. Each TRenderTarget creates its colour texture, depth render
 * buffer and joining frame buffer on first activation, sized by RenderTargetSize and capped by
 * MaxTextureSize. TSetRenderTarget::Execute activates a named target, or returns from the active
 * one to the window, and records the outcome in RenderState.ActiveRenderTarget. Release runs
 * before every remake and on destruction.
 */
#include "render/render_target.h"

#include "app/application.h"
#include "core/content.h"
#include "platform/window.h"
#include "render/render_state.h"

namespace vanu {

namespace {

// The largest side a target is made with: MaxRenderTargetSize, or the
// driver's largest texture when smaller (asked once).
int32_t MaxTextureSize() {
  // Zero until first asked; a driver reporting zero or less is stored as 1, so the query runs only
  // once.
  if (RenderState.MaxTextureSize <= 0) {
    GLint size = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    RenderState.MaxTextureSize = size > 0 ? size : 1;
  }
  // Example: a driver reporting 16384 gives 4096, one reporting 2048 gives 2048.
  return RenderState.MaxTextureSize < MaxRenderTargetSize ? RenderState.MaxTextureSize : MaxRenderTargetSize;
}

// Back to the window, the texture's mipmaps follow what was drawn; the unit
// keeps the texture the current material bound there.
void ReturnToWindow(const TRenderTarget& target) {
  // The unit's current binding is saved and put back, because mipmap generation needs the target's
  // own texture bound.
  GLint bound = 0;
  gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  gl.BindTexture(GL_TEXTURE_2D, target.Texture);
  gl.GenerateMipmapEXT(GL_TEXTURE_2D);
  gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  // Unbinding the frame buffer sends drawing to the window, and the viewport goes back to the
  // window's size.
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
  if (TheApplication) TheApplication->UpdateViewport(ScreenWidth(), ScreenHeight());
}

}  // namespace

int32_t RenderTargetSize(int32_t fixed, int32_t viewport, uint8_t shift, int32_t maxSize) {
  int32_t size = fixed;
  // Example: viewport 1280 with shift 2 gives 320. A shift past 31 gives 0, which the next line
  // raises to 1.
  if (size == 0) size = shift > 31 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(viewport) >> shift);
  if (size < 1) return 1;
  return size > maxSize ? maxSize : size;
}

// ---- TRenderTarget ----------------------------------------------------

TRenderTarget::~TRenderTarget() {
  // Clears the active pointer, so a later empty selection does not return to the window through a
  // destroyed target.
  if (RenderState.ActiveRenderTarget == this) RenderState.ActiveRenderTarget = nullptr;
  Release();
}

void TRenderTarget::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "WidthShift", OffsetOf(&WidthShift), pkByte);
  AddProperty(list, "HeightShift", OffsetOf(&HeightShift), pkByte);
  AddProperty(list, "FixedWidth", OffsetOf(&FixedWidth), pkInteger);
  AddProperty(list, "FixedHeight", OffsetOf(&FixedHeight), pkInteger);
  // The default byte 255 makes clearing on selection on by default.
  AddProperty(list, "ClearOnSelect", OffsetOf(&ClearOnSelect), pkBoolean).DefaultByte(255);
  AddProperty(list, "ClearColor", OffsetOf(&ClearColor), pkColorF);
}

void TRenderTarget::Activate() {
  // Without frame-buffer entry points nothing is sized or bound, and drawing stays on the window.
  if (!gl.FrameBuffersSupported) return;
  TJApplication* app = TheApplication;
  const int32_t maxSize = MaxTextureSize();
  // With no application the viewport counts as 0, so a size that follows it becomes 1 pixel.
  const int32_t w = RenderTargetSize(FixedWidth, app ? app->ViewportWidth : 0, WidthShift, maxSize);
  const int32_t h = RenderTargetSize(FixedHeight, app ? app->ViewportHeight : 0, HeightShift, maxSize);
  // A size that follows the viewport follows it after a window change too.
  if (Texture == 0 || w != Width || h != Height)
    CreateObjects(w, h);
  else
    gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, FrameBuffer);
  gl.Viewport(0, 0, w, h);
  // RenderTargetSize never returns less than 1, so h is never zero here.
  if (app) app->ActualViewportRatio = static_cast<float>(w) / static_cast<float>(h);
  if (ClearOnSelect) {
    gl.ClearColor(ClearColor.r, ClearColor.g, ClearColor.b, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

// Leaves the frame buffer bound: the target is being selected.
void TRenderTarget::CreateObjects(int32_t w, int32_t h) {
  Release();
  // Eight bytes a pixel in 64-bit arithmetic: a 256 by 256 target charges 524288 bytes.
  ChargeContent(this, int64_t{8} * w * h, ContentBytes);
  Width = w;
  Height = h;
  gl.GenTextures(1, &Texture);
  gl.BindTexture(GL_TEXTURE_2D, Texture);
  gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
  // No pixel data is passed, so the contents are undefined until drawn into.
  gl.TexImage2D(GL_TEXTURE_2D, 0, 4, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  gl.GenRenderbuffersEXT(1, &DepthBuffer);
  gl.BindRenderbufferEXT(GL_RENDERBUFFER_EXT, DepthBuffer);
  gl.RenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, w, h);
  gl.BindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  gl.GenFramebuffersEXT(1, &FrameBuffer);
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, FrameBuffer);
  gl.FramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, Texture, 0);
  gl.FramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, DepthBuffer);
}

// The table may be gone already when the project is destroyed after
// OpenGL was unloaded; the names then die with the context.
void TRenderTarget::Release() {
  ReleaseContent(ContentBytes);
  // Names are deleted only when frame-buffer entry points exist. Either way every name and size
  // returns to 0, so the next Activate remakes the objects.
  if (Texture != 0 && gl.FrameBuffersSupported) {
    gl.DeleteTextures(1, &Texture);
    gl.DeleteFramebuffersEXT(1, &FrameBuffer);
    gl.DeleteRenderbuffersEXT(1, &DepthBuffer);
  }
  Texture = DepthBuffer = FrameBuffer = 0;
  Width = Height = 0;
}

// ---- TSetRenderTarget -------------------------------------------------

void TSetRenderTarget::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  AddProperty(list, "RenderTarget", OffsetOf(&RenderTarget), pkComponentRef).Holds<TRenderTarget>();
}

void TSetRenderTarget::Execute() {
  if (!gl.FrameBuffersSupported) return;
  // A reference that is not a render target counts as none and returns drawing to the window.
  TRenderTarget* target = AsRenderTarget(RenderTarget);
  if (target)
    target->Activate();
  else if (RenderState.ActiveRenderTarget)
    ReturnToWindow(*RenderState.ActiveRenderTarget);
  // Recorded in every case, as null for the window, so a second empty selection does nothing.
  RenderState.ActiveRenderTarget = target;
}

void BindRenderTarget(TJComponent* target) {
  const TRenderTarget* t = AsRenderTarget(target);
  gl.BindTexture(GL_TEXTURE_2D, t ? t->Texture : 0);
}

TRenderTarget* AsRenderTarget(TJComponent* c) { return dynamic_cast<TRenderTarget*>(c); }

}  // namespace vanu
