// The fixed-function OpenGL the engine draws with, on top of emscripten's
// emulation over WebGL where that falls short:
// - immediate mode: the emulation takes one colour, normal and texture
//   coordinate per vertex, in the same order for every vertex of a
//   glBegin/glEnd; a value given once for several vertices (the unit quad's
//   normal, a particle's colour) is repeated here before each vertex;
// - colour material: the emulation lights with the material alone, so the
//   current colour is copied into the material while colour material is on;
// - the attribute stack, for the state the engine changes under it;
// - textures: WebGL 1 takes neither floats nor a format other than the
//   pixels' own, and makes no mipmaps by itself (GL_GENERATE_MIPMAP); read-back
//   (glGetTexImage, sizes) goes through a frame buffer;
// - indices: the emulation draws 16-bit indices only, and the engine's are
//   32-bit; they become 16-bit where they are uploaded or drawn;
// - sine in fragment shaders: WebGL's loses precision on large arguments,
//   which a hash of a pixel position (fract(sin(x) * big)) shows at once; the
//   shaders take a sine reduced by pi/4 in three steps, as desktop drivers do;
// - shader programs: a project may give a fragment shader alone, which
//   WebGL cannot link; the fixed-function vertex stage is added for it;
// - texture coordinates generated from the object's x and y (the engine's
//   one mode, with the default planes) are the vertex array read again as
//   texture coordinates, for arrays; immediate mode draws without them;
// - parameters the emulation refuses with an exception (back faces,
//   emission, spot lights) are left out, so such games draw without them.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/web/web_platform.h"

// WebGL's frame buffers, under the names of OpenGL ES 2 (GL/gl.h declares
// only the extension's).
extern "C" {
void glGenFramebuffers(GLsizei n, GLuint* framebuffers);
void glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers);
void glBindFramebuffer(GLenum target, GLuint framebuffer);
void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level);
GLenum glCheckFramebufferStatus(GLenum target);
void glGetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders);
void glGetShaderiv(GLuint shader, GLenum pname, GLint* params);
GLuint glCreateShader(GLenum type);
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length);
void glCompileShader(GLuint shader);
void glAttachShader(GLuint program, GLuint shader);
void glDeleteShader(GLuint shader);
void glLinkProgram(GLuint program);
void glGenerateMipmap(GLenum target);
void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
}

namespace vanu {

namespace {

struct TImmediate {
  bool InBegin = false;
  bool ColorInBlock = false;     // a colour came between glBegin and glEnd
  bool TexCoordInBlock = false;  // likewise a texture coordinate
  bool NormalsInBlock = false;   // lit: every vertex takes the current normal
  bool NormalGiven = false;      // a normal was ever given
  GLfloat Color[4] = {1, 1, 1, 1};
  GLfloat Normal[3] = {0, 0, 1};
  GLfloat TexCoord[2] = {0, 0};
};

struct TColorMaterial {
  bool Enabled = false;
  GLenum Mode = GL_AMBIENT_AND_DIFFUSE;
};

// What glPushAttrib keeps: the state the engine's drawing changes between a
// push and its pop.
constexpr GLenum SavedCaps[] = {GL_BLEND,  GL_DEPTH_TEST, GL_CULL_FACE, GL_LIGHTING,     GL_LIGHT0,
                                GL_TEXTURE_2D, GL_ALPHA_TEST, GL_FOG,   GL_SCISSOR_TEST};
constexpr int SavedCapCount = sizeof SavedCaps / sizeof SavedCaps[0];

struct TSavedAttributes {
  bool Caps[SavedCapCount] = {};
  bool ColorMaterial = false;
  GLint BlendSource = GL_ONE;
  GLint BlendDestination = GL_ZERO;
  GLint DepthFunction = GL_LESS;
  GLboolean DepthWrites = GL_TRUE;
  GLint CullFace = GL_BACK;
  GLint Texture = 0;
  GLint Viewport[4] = {};
  GLfloat Color[4] = {};
};

struct TTextureSize {
  GLsizei Width = 0;
  GLsizei Height = 0;
};

// An array pointer as the engine last gave it.
struct TArrayPointer {
  GLint Size = 4;
  GLenum Type = GL_FLOAT;
  GLsizei Stride = 0;
  const GLvoid* Pointer = nullptr;
};

struct TArrays {
  TArrayPointer Vertices;
  TArrayPointer TexCoords;
  bool TexCoordsEnabled = false;
  bool TexGen = false;  // s and t from the object's x and y
};

TImmediate Immediate;
TArrays Arrays;
TColorMaterial ColorMaterial;
std::vector<TSavedAttributes> AttributeStack;
std::unordered_map<GLint, TTextureSize> TextureSizes;  // by texture name, level 0
std::unordered_set<GLint> AutoMipmapped;                 // textures asked to keep their mipmaps

GLint BoundTexture() {
  GLint texture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  return texture;
}

// The emulation's materials take front faces (or both) and these four
// parameters only.
void SetMaterial(GLenum face, GLenum parameter, const GLfloat* values) {
  if (face == GL_BACK) return;
  if (parameter == GL_AMBIENT_AND_DIFFUSE) {
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, values);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, values);
    return;
  }
  if (parameter == GL_AMBIENT || parameter == GL_DIFFUSE || parameter == GL_SPECULAR || parameter == GL_SHININESS)
    glMaterialfv(GL_FRONT_AND_BACK, parameter, values);
}

void WebMaterialfv(GLenum face, GLenum parameter, const GLfloat* values) { SetMaterial(face, parameter, values); }

void WebMateriali(GLenum face, GLenum parameter, GLint value) {
  const GLfloat values[4] = {GLfloat(value), 0, 0, 0};
  SetMaterial(face, parameter, values);
}

void WebColorMaterial(GLenum /*face*/, GLenum mode) { ColorMaterial.Mode = mode; }

void WebLightfv(GLenum light, GLenum parameter, const GLfloat* values) {
  if (parameter == GL_AMBIENT || parameter == GL_DIFFUSE || parameter == GL_SPECULAR || parameter == GL_POSITION)
    glLightfv(light, parameter, values);
}

void WebLightModelfv(GLenum parameter, const GLfloat* values) {
  if (parameter == GL_LIGHT_MODEL_AMBIENT) glLightModelfv(parameter, values);
}

void SetColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  Immediate.Color[0] = red;
  Immediate.Color[1] = green;
  Immediate.Color[2] = blue;
  Immediate.Color[3] = alpha;
  if (ColorMaterial.Enabled) SetMaterial(GL_FRONT_AND_BACK, ColorMaterial.Mode, Immediate.Color);
  if (Immediate.InBegin)
    Immediate.ColorInBlock = true;
  else
    glColor4f(red, green, blue, alpha);
}

void WebColor3f(GLfloat red, GLfloat green, GLfloat blue) { SetColor(red, green, blue, 1); }
void WebColor3fv(const GLfloat* v) { SetColor(v[0], v[1], v[2], 1); }
void WebColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { SetColor(red, green, blue, alpha); }
void WebColor4fv(const GLfloat* v) { SetColor(v[0], v[1], v[2], v[3]); }

void WebNormal3f(GLfloat x, GLfloat y, GLfloat z) {
  Immediate.Normal[0] = x;
  Immediate.Normal[1] = y;
  Immediate.Normal[2] = z;
  Immediate.NormalGiven = true;
  if (Immediate.InBegin && glIsEnabled(GL_LIGHTING)) Immediate.NormalsInBlock = true;
}

void WebTexCoord2f(GLfloat s, GLfloat t) {
  Immediate.TexCoord[0] = s;
  Immediate.TexCoord[1] = t;
  if (Immediate.InBegin) Immediate.TexCoordInBlock = true;
}

void WebBegin(GLenum mode) {
  Immediate.InBegin = true;
  Immediate.ColorInBlock = false;
  Immediate.TexCoordInBlock = false;
  Immediate.NormalsInBlock = Immediate.NormalGiven && glIsEnabled(GL_LIGHTING);
  glBegin(mode);
}

void WebEnd() {
  glEnd();
  Immediate.InBegin = false;
  // Colours in the block leave the last as the current colour.
  if (Immediate.ColorInBlock) glColor4f(Immediate.Color[0], Immediate.Color[1], Immediate.Color[2], Immediate.Color[3]);
}

// Every vertex of a block takes the same components in the same order.
void WebVertex2f(GLfloat x, GLfloat y) {
  if (Immediate.TexCoordInBlock) glTexCoord2f(Immediate.TexCoord[0], Immediate.TexCoord[1]);
  if (Immediate.ColorInBlock) glColor4f(Immediate.Color[0], Immediate.Color[1], Immediate.Color[2], Immediate.Color[3]);
  if (Immediate.NormalsInBlock) glNormal3f(Immediate.Normal[0], Immediate.Normal[1], Immediate.Normal[2]);
  glVertex2f(x, y);
}

void WebEnable(GLenum cap) {
  if (cap == GL_COLOR_MATERIAL) {
    ColorMaterial.Enabled = true;
    SetMaterial(GL_FRONT_AND_BACK, ColorMaterial.Mode, Immediate.Color);
  } else if (cap == GL_TEXTURE_GEN_S || cap == GL_TEXTURE_GEN_T) {
    Arrays.TexGen = true;
  } else if (cap != GL_NORMALIZE) {
    glEnable(cap);
  }
}

void WebDisable(GLenum cap) {
  if (cap == GL_COLOR_MATERIAL)
    ColorMaterial.Enabled = false;
  else if (cap == GL_TEXTURE_GEN_S || cap == GL_TEXTURE_GEN_T)
    Arrays.TexGen = false;
  else if (cap != GL_NORMALIZE)
    glDisable(cap);
}

GLboolean WebIsEnabled(GLenum cap) {
  if (cap == GL_COLOR_MATERIAL) return ColorMaterial.Enabled;
  if (cap == GL_TEXTURE_GEN_S || cap == GL_TEXTURE_GEN_T) return Arrays.TexGen;
  return glIsEnabled(cap);
}

void SetCap(GLenum cap, bool on) { on ? WebEnable(cap) : WebDisable(cap); }

void WebPushAttrib(GLbitfield /*mask*/) {
  TSavedAttributes& saved = AttributeStack.emplace_back();
  for (int i = 0; i < SavedCapCount; ++i) saved.Caps[i] = glIsEnabled(SavedCaps[i]);
  saved.ColorMaterial = ColorMaterial.Enabled;
  glGetIntegerv(GL_BLEND_SRC_RGB, &saved.BlendSource);
  glGetIntegerv(GL_BLEND_DST_RGB, &saved.BlendDestination);
  glGetIntegerv(GL_DEPTH_FUNC, &saved.DepthFunction);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &saved.DepthWrites);
  glGetIntegerv(GL_CULL_FACE_MODE, &saved.CullFace);
  saved.Texture = BoundTexture();
  glGetIntegerv(GL_VIEWPORT, saved.Viewport);
  std::memcpy(saved.Color, Immediate.Color, sizeof saved.Color);
}

void WebPopAttrib() {
  if (AttributeStack.empty()) return;
  const TSavedAttributes saved = AttributeStack.back();
  AttributeStack.pop_back();
  for (int i = 0; i < SavedCapCount; ++i) SetCap(SavedCaps[i], saved.Caps[i]);
  SetCap(GL_COLOR_MATERIAL, saved.ColorMaterial);
  glBlendFunc(GLenum(saved.BlendSource), GLenum(saved.BlendDestination));
  glDepthFunc(GLenum(saved.DepthFunction));
  glDepthMask(saved.DepthWrites);
  glCullFace(GLenum(saved.CullFace));
  glBindTexture(GL_TEXTURE_2D, GLuint(saved.Texture));
  glViewport(saved.Viewport[0], saved.Viewport[1], saved.Viewport[2], saved.Viewport[3]);
  SetColor(saved.Color[0], saved.Color[1], saved.Color[2], saved.Color[3]);
}

// The pixel store is all the engine pushes here, and it sets what it needs.
void WebPushClientAttrib(GLbitfield /*mask*/) {}
void WebPopClientAttrib() {}

// WebGL reads the frame it draws; there is no buffer to choose.
void WebReadBuffer(GLenum /*mode*/) {}

void WebTexGeni(GLenum /*coord*/, GLenum parameter, GLint value) {
  if (parameter != GL_TEXTURE_GEN_MODE || value != GL_OBJECT_LINEAR) SayNotInBrowser("texture coordinate generation");
}

void WebVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  Arrays.Vertices = {size, type, stride, pointer};
  glVertexPointer(size, type, stride, pointer);
}

void WebTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  Arrays.TexCoords = {size, type, stride, pointer};
  glTexCoordPointer(size, type, stride, pointer);
}

void WebEnableClientState(GLenum array) {
  if (array == GL_TEXTURE_COORD_ARRAY) Arrays.TexCoordsEnabled = true;
  glEnableClientState(array);
}

void WebDisableClientState(GLenum array) {
  if (array == GL_TEXTURE_COORD_ARRAY) Arrays.TexCoordsEnabled = false;
  glDisableClientState(array);
}

// With generated coordinates on, a draw takes the vertices' x and y as its
// texture coordinates (the texture matrix then applies as to any); the
// engine's own texture coordinate array comes back after.
template <typename TDraw>
void DrawArraysWithTexGen(TDraw draw) {
  if (!Arrays.TexGen) return draw();
  const TArrayPointer& v = Arrays.Vertices;
  const GLsizei stride = v.Stride ? v.Stride : GLsizei(v.Size * sizeof(GLfloat));
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glTexCoordPointer(2, v.Type, stride, v.Pointer);
  draw();
  const TArrayPointer& t = Arrays.TexCoords;
  if (Arrays.TexCoordsEnabled)
    glTexCoordPointer(t.Size, t.Type, t.Stride, t.Pointer);
  else
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void WebDrawArrays(GLenum mode, GLint first, GLsizei count) {
  DrawArraysWithTexGen([&] { glDrawArrays(mode, first, count); });
}

// One source value as a byte, rounded as OpenGL stores a float in 8 bits.
uint8_t SourceByte(const GLvoid* row, GLenum type, int index) {
  if (type != GL_FLOAT) return static_cast<const uint8_t*>(row)[index];
  const GLfloat value = static_cast<const GLfloat*>(row)[index];
  return uint8_t(value <= 0 ? 0 : value >= 1 ? 255 : int(value * 255 + 0.5f));
}

// WebGL 1 keeps textures as they are given (its internal format must be the
// pixels' format) and takes no floats; the engine asks for four 8-bit
// components from RGB or RGBA, bytes or floats. The pixels become RGBA bytes
// here, an RGB picture's alpha 1, rows as the unpack alignment lays them out.
std::vector<uint8_t> RgbaBytes(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
  const int components = format == GL_RGB ? 3 : 4;
  const size_t valueBytes = type == GL_FLOAT ? 4 : 1;
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  const size_t rowBytes = (size_t(width) * components * valueBytes + alignment - 1) / alignment * alignment;
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (GLsizei y = 0; y < height; ++y) {
    const auto* row = static_cast<const uint8_t*>(pixels) + y * rowBytes;
    for (GLsizei x = 0; x < width; ++x) {
      uint8_t* to = &rgba[(size_t(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) to[c] = c < components ? SourceByte(row, type, x * components + c) : 255;
    }
  }
  return rgba;
}

void UploadTexture(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels) {
  if (target == GL_TEXTURE_2D && level == 0) TextureSizes[BoundTexture()] = {width, height};
  const bool fourBytes = internalFormat == 4 || internalFormat == GL_RGBA || internalFormat == GL_RGBA8;
  if (!fourBytes || (format != GL_RGB && format != GL_RGBA)) {
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    return;
  }
  if (!pixels || (format == GL_RGBA && type == GL_UNSIGNED_BYTE)) {
    glTexImage2D(target, level, GL_RGBA, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return;
  }
  const std::vector<uint8_t> rgba = RgbaBytes(width, height, format, type, pixels);
  glTexImage2D(target, level, GL_RGBA, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// The mipmaps follow level 0 of a texture that asked for them.
void RemakeMipmaps(GLenum target, GLint level) {
  if (target == GL_TEXTURE_2D && level == 0 && AutoMipmapped.count(BoundTexture())) glGenerateMipmap(target);
}

void WebTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const GLvoid* pixels) {
  UploadTexture(target, level, internalFormat, width, height, border, format, type, pixels);
  RemakeMipmaps(target, level);
}

void WebCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                          GLsizei height) {
  glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
  RemakeMipmaps(target, level);
}

void WebTexParameteri(GLenum target, GLenum parameter, GLint value) {
  if (parameter != GL_GENERATE_MIPMAP) return glTexParameteri(target, parameter, value);
  if (value)
    AutoMipmapped.insert(BoundTexture());
  else
    AutoMipmapped.erase(BoundTexture());
}

void WebGetTexLevelParameteriv(GLenum /*target*/, GLint level, GLenum parameter, GLint* value) {
  const auto found = TextureSizes.find(BoundTexture());
  const TTextureSize size = level == 0 && found != TextureSizes.end() ? found->second : TTextureSize{};
  *value = parameter == GL_TEXTURE_WIDTH ? size.Width : parameter == GL_TEXTURE_HEIGHT ? size.Height : 0;
}

int ComponentCount(GLenum format) {
  switch (format) {
    case GL_RGBA: return 4;
    case GL_RGB: return 3;
    default: return 1;  // GL_ALPHA, GL_LUMINANCE, GL_RED
  }
}

// The channel of an RGBA pixel that a component of `format` takes.
int SourceChannel(GLenum format, int component) {
  if (format == GL_ALPHA) return 3;
  return component;
}

// The bound texture's level 0, read through a frame buffer it is attached
// to; a texture WebGL cannot draw into reads as zeros.
void WebGetTexImage(GLenum /*target*/, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
  const auto found = TextureSizes.find(BoundTexture());
  if (level != 0 || found == TextureSizes.end()) return;
  const TTextureSize size = found->second;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLuint frameBuffer = 0;
  glGenFramebuffers(1, &frameBuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(BoundTexture()), 0);
  std::vector<uint8_t> rgba(size_t(size.Width) * size.Height * 4, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    glReadPixels(0, 0, size.Width, size.Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  glDeleteFramebuffers(1, &frameBuffer);
  const int components = ComponentCount(format);
  const size_t values = size_t(size.Width) * size.Height * components;
  for (size_t i = 0; i < values; ++i) {
    const uint8_t byte = rgba[(i / components) * 4 + SourceChannel(format, int(i % components))];
    if (type == GL_FLOAT)
      static_cast<GLfloat*>(pixels)[i] = byte / 255.0f;
    else
      static_cast<uint8_t*>(pixels)[i] = byte;
  }
}

// The engine's 32-bit indices as the 16-bit ones the emulation draws (meshes
// keep below 65536 vertices in the browser). The buffer is kept between
// draws, so drawing allocates only when a larger mesh comes.
const GLushort* ShortIndices(const GLuint* indices, size_t count) {
  static std::vector<GLushort> shorts;
  if (shorts.size() < count) shorts.resize(count);
  for (size_t i = 0; i < count; ++i) shorts[i] = GLushort(indices[i]);
  return shorts.data();
}

void WebBufferDataARB(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
  if (target != GL_ELEMENT_ARRAY_BUFFER || !data) return glBufferData(target, size, data, usage);
  const size_t count = size_t(size) / 4;
  glBufferData(target, GLsizeiptr(count * 2), ShortIndices(static_cast<const GLuint*>(data), count), usage);
}

// An element buffer holds its indices as 16-bit already (WebBufferDataARB),
// so the offset into it halves.
void WebDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  if (type == GL_UNSIGNED_INT) {
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    type = GL_UNSIGNED_SHORT;
    indices = elementBuffer ? reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(indices) / 2)
                            : ShortIndices(static_cast<const GLuint*>(indices), size_t(count));
  }
  DrawArraysWithTexGen([&] { glDrawElements(mode, count, type, indices); });
}

constexpr const char* ReducedSine =
    "float vanuSin(float a) {\n"
    "  float xa = abs(a);\n"
    "  float j = floor(xa * 1.27323954473516);\n"
    "  j += mod(j, 2.0);\n"
    "  float x = ((xa - j * 0.78515625) - j * 2.4187564849853515625e-4) - j * 3.77489497744594108e-8;\n"
    "  float z = x * x;\n"
    "  float c = ((2.443315711809948e-5 * z - 1.388731625493765e-3) * z + 4.166664568298827e-2) * z * z"
    " - 0.5 * z + 1.0;\n"
    "  float s = ((-1.9515295891e-4 * z + 8.3321608736e-3) * z - 1.6666654611e-1) * z * x + x;\n"
    "  float r = mod(j, 4.0) >= 2.0 ? c : s;\n"
    "  if (mod(j, 8.0) >= 4.0) r = -r;\n"
    "  return a < 0.0 ? -r : r;\n"
    "}\n";

bool IdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source with every call of sin made a call of vanuSin, which goes first
// (after a #version line).
std::string WithReducedSine(const std::string& source) {
  std::string body;
  for (size_t i = 0; i < source.size(); ++i) {
    const bool call = source.compare(i, 4, "sin(") == 0 && (i == 0 || !IdentifierCharacter(source[i - 1]));
    body += call ? "vanuSin" : std::string(1, source[i]);
    if (call) i += 2;
  }
  const size_t header = body.rfind("#version", 0) == 0 ? body.find('\n') + 1 : 0;
  return body.insert(header, ReducedSine);
}

void WebShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  GLint type = 0;
  glGetShaderiv(shader, GL_SHADER_TYPE, &type);
  if (type != GL_FRAGMENT_SHADER) return glShaderSource(shader, count, strings, lengths);
  std::string source;
  for (GLsizei i = 0; i < count; ++i)
    source.append(strings[i], lengths && lengths[i] >= 0 ? size_t(lengths[i]) : std::strlen(strings[i]));
  const std::string reduced = WithReducedSine(source);
  const GLchar* text = reduced.c_str();
  glShaderSource(shader, 1, &text, nullptr);
}

// The fixed-function vertex stage in the emulation's own names (its
// matrices, attributes and the varyings its fragment shaders read).
constexpr const char* FixedVertexStage =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_texCoord0;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_modelView;\n"
    "uniform mat4 u_projection;\n"
    "varying vec4 v_texCoord0;\n"
    "varying vec4 v_color;\n"
    "void main() {\n"
    "  gl_Position = u_projection * u_modelView * a_position;\n"
    "  v_texCoord0 = a_texCoord0;\n"
    "  v_color = a_color;\n"
    "}\n";

bool HasVertexShader(GLuint program) {
  GLuint shaders[8] = {};
  GLsizei count = 0;
  glGetAttachedShaders(program, 8, &count, shaders);
  for (GLsizei i = 0; i < count; ++i) {
    GLint type = 0;
    glGetShaderiv(shaders[i], GL_SHADER_TYPE, &type);
    if (type == GL_VERTEX_SHADER) return true;
  }
  return false;
}

void WebLinkProgram(GLuint program) {
  if (!HasVertexShader(program)) {
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vertex, 1, &FixedVertexStage, nullptr);
    glCompileShader(vertex);
    glAttachShader(program, vertex);
    glDeleteShader(vertex);  // goes with the program
  }
  glLinkProgram(program);
}

struct TReplacement {
  const char* Name;
  void* Function;
};

#define VANU_WEB_GL(name) {"gl" #name, reinterpret_cast<void*>(&Web##name)}
const TReplacement Replacements[] = {
    VANU_WEB_GL(Begin),         VANU_WEB_GL(End),          VANU_WEB_GL(Vertex2f),
    VANU_WEB_GL(Color3f),       VANU_WEB_GL(Color3fv),     VANU_WEB_GL(Color4f),
    VANU_WEB_GL(Color4fv),      VANU_WEB_GL(Normal3f),     VANU_WEB_GL(TexCoord2f),
    VANU_WEB_GL(ColorMaterial), VANU_WEB_GL(Materialfv),   VANU_WEB_GL(Materiali),
    VANU_WEB_GL(Lightfv),       VANU_WEB_GL(LightModelfv), VANU_WEB_GL(Enable),
    VANU_WEB_GL(Disable),       VANU_WEB_GL(IsEnabled),    VANU_WEB_GL(PushAttrib),
    VANU_WEB_GL(PopAttrib),     VANU_WEB_GL(PushClientAttrib), VANU_WEB_GL(PopClientAttrib),
    VANU_WEB_GL(ReadBuffer),    VANU_WEB_GL(TexGeni),      VANU_WEB_GL(TexImage2D),
    VANU_WEB_GL(GetTexLevelParameteriv), VANU_WEB_GL(GetTexImage), VANU_WEB_GL(LinkProgram),
    VANU_WEB_GL(CopyTexSubImage2D), VANU_WEB_GL(TexParameteri), VANU_WEB_GL(BufferDataARB),
    VANU_WEB_GL(DrawElements),  VANU_WEB_GL(DrawArrays),    VANU_WEB_GL(VertexPointer),
    VANU_WEB_GL(TexCoordPointer), VANU_WEB_GL(EnableClientState), VANU_WEB_GL(DisableClientState),
    VANU_WEB_GL(ShaderSource),
};
#undef VANU_WEB_GL

}  // namespace

void* FixedFunctionReplacement(const char* name) {
  for (const TReplacement& replacement : Replacements)
    if (std::strcmp(replacement.Name, name) == 0) return replacement.Function;
  return nullptr;
}

}  // namespace vanu
