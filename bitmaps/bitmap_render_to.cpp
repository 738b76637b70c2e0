// Drawing into a bitmap. Production must give the same pixels whatever the
// window size and whatever material happens to be current (a bitmap can be
// produced in the middle of a render pass, when a material first binds it),
// so the drawing goes to a frame buffer of the bitmap's own size and every
// piece of state the producers do not set themselves is put in a known
// condition, then given back.
#include "bitmaps/bitmap.h"

namespace vanu {

namespace {

// An off-screen colour buffer of w x h made current; false (and nothing
// left behind) when the driver cannot complete it.
bool BindProductionFramebuffer(TRenderToState& s, int32_t w, int32_t h) {
  gl.GenRenderbuffersEXT(1, &s.Renderbuffer);
  gl.BindRenderbufferEXT(GL_RENDERBUFFER_EXT, s.Renderbuffer);
  gl.RenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, w, h);
  gl.BindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
  gl.GenFramebuffersEXT(1, &s.Framebuffer);
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, s.Framebuffer);
  gl.FramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                s.Renderbuffer);
  if (gl.CheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT) return true;
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(s.PreviousFramebuffer));
  gl.DeleteFramebuffersEXT(1, &s.Framebuffer);
  gl.DeleteRenderbuffersEXT(1, &s.Renderbuffer);
  s.Framebuffer = s.Renderbuffer = 0;
  return false;
}

void ReleaseProductionFramebuffer(TRenderToState& s) {
  if (!s.Framebuffer) return;
  gl.BindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(s.PreviousFramebuffer));
  gl.DeleteFramebuffersEXT(1, &s.Framebuffer);
  gl.DeleteRenderbuffersEXT(1, &s.Renderbuffer);
  s.Framebuffer = s.Renderbuffer = 0;
}

constexpr GLenum StateProductionDoesNotUse[] = {
    GL_LIGHTING, GL_CULL_FACE,    GL_DEPTH_TEST,      GL_BLEND,  GL_ALPHA_TEST, GL_STENCIL_TEST,
    GL_SCISSOR_TEST, GL_FOG,      GL_COLOR_LOGIC_OP,  GL_DITHER, GL_POLYGON_STIPPLE,
};

constexpr GLenum TextureStateProductionSetsItself[] = {
    GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q,
};

// Every texture unit off, unit 0 active with an identity texture matrix
// and the default modulating environment.
void NeutraliseTextureUnits() {
  GLint units = 1;
  if (gl.MultiTextureSupported) gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  for (GLint unit = units - 1; unit >= 0; --unit) {
    if (gl.MultiTextureSupported) gl.ActiveTexture(GL_TEXTURE0 + unit);
    for (GLenum cap : TextureStateProductionSetsItself) gl.Disable(cap);
  }
  gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  gl.MatrixMode(GL_TEXTURE);
  gl.LoadIdentity();
}

}  // namespace

void TJBitmap::BeginRenderTo() {
  if (!Valid) Refresh();
  TRenderToState& s = RenderTo;
  gl.PushAttrib(GL_ALL_ATTRIB_BITS);
  if (gl.MultiTextureSupported) gl.ActiveTexture(GL_TEXTURE0);
  gl.GetFloatv(GL_PROJECTION_MATRIX, s.Projection);
  gl.GetFloatv(GL_MODELVIEW_MATRIX, s.ModelView);
  gl.GetFloatv(GL_TEXTURE_MATRIX, s.Texture);
  s.PreviousProgram = 0;
  if (gl.ShadersSupported) {
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &s.PreviousProgram);
    gl.UseProgram(0);
  }
  s.PreviousFramebuffer = 0;
  if (gl.FrameBuffersSupported) {
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.PreviousFramebuffer);
    BindProductionFramebuffer(s, PixelWidth(), PixelHeight());
  }

  for (GLenum cap : StateProductionDoesNotUse) gl.Disable(cap);
  gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  gl.ShadeModel(GL_SMOOTH);
  gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
  NeutraliseTextureUnits();

  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  gl.Ortho(-1, 1, -1, 1, -1, 1);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadIdentity();
  gl.Viewport(0, 0, PixelWidth(), PixelHeight());
}

void TJBitmap::EndRenderTo() {
  TRenderToState& s = RenderTo;
  gl.BindTexture(GL_TEXTURE_2D, TextureName);
  gl.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, PixelWidth(), PixelHeight());
  ReleaseProductionFramebuffer(s);
  if (gl.ShadersSupported) gl.UseProgram(static_cast<GLuint>(s.PreviousProgram));
  // Unit 0 is still active: its texture matrix is the one saved.
  gl.MatrixMode(GL_TEXTURE);
  gl.LoadMatrixf(s.Texture);
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadMatrixf(s.Projection);
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadMatrixf(s.ModelView);
  gl.PopAttrib();
}

}  // namespace vanu
