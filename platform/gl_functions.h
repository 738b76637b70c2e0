// The OpenGL entry points the engine may call, declared once as X-macros:
// X(return type, name without the "gl" prefix, parameters, argument names).
// The table structure, the loader, the names and the test recorder are all
// generated from these lists, so their order is the order of lookup.
#pragma once

// Core functions, taken from the OpenGL library by name ("gl" + name).
#define VANU_GL_CORE_FUNCTIONS(X) \
  X(void, Accum, (GLenum op, GLfloat value), (op, value)) \
  X(GLboolean, AreTexturesResident, (GLsizei n, const GLuint* textures, GLboolean* residences), (n, textures, residences)) \
  X(void, Begin, (GLenum mode), (mode)) \
  X(void, BindTexture, (GLenum target, GLuint texture), (target, texture)) \
  X(void, Bitmap, (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte* bitmap), (width, height, xorig, yorig, xmove, ymove, bitmap)) \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
  X(void, Clear, (GLbitfield mask), (mask)) \
  X(void, ClearAccum, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, ClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
  X(void, ClipPlane, (GLenum plane, const GLdouble* equation), (plane, equation)) \
  X(void, Color3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue)) \
  X(void, Color3fv, (const GLfloat* v), (v)) \
  X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, Color4fv, (const GLfloat* v), (v)) \
  X(void, ColorMaterial, (GLenum face, GLenum mode), (face, mode)) \
  X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
  X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
  X(void, CullFace, (GLenum mode), (mode)) \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures)) \
  X(void, DepthFunc, (GLenum func), (func)) \
  X(void, DepthMask, (GLboolean flag), (flag)) \
  X(void, Disable, (GLenum cap), (cap)) \
  X(void, DisableClientState, (GLenum cap), (cap)) \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices), (mode, count, type, indices)) \
  X(void, Enable, (GLenum cap), (cap)) \
  X(void, EnableClientState, (GLenum cap), (cap)) \
  X(void, End, (), ()) \
  X(void, Finish, (), ()) \
  X(void, Flush, (), ()) \
  X(void, Frustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
  X(GLuint, GenLists, (GLsizei range), (range)) \
  X(void, GenTextures, (GLsizei n, GLuint* textures), (n, textures)) \
  X(void, GetBooleanv, (GLenum pname, GLboolean* params), (pname, params)) \
  X(void, GetDoublev, (GLenum pname, GLdouble* params), (pname, params)) \
  X(GLenum, GetError, (), ()) \
  X(void, GetFloatv, (GLenum pname, GLfloat* params), (pname, params)) \
  X(void, GetIntegerv, (GLenum pname, GLint* params), (pname, params)) \
  X(const GLubyte*, GetString, (GLenum name), (name)) \
  X(void, GetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels), (target, level, format, type, pixels)) \
  X(void, GetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint* params), (target, level, pname, params)) \
  X(void, GetTexParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
  X(GLboolean, IsEnabled, (GLenum cap), (cap)) \
  X(void, LightModelfv, (GLenum pname, const GLfloat* params), (pname, params)) \
  X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params)) \
  X(void, LineWidth, (GLfloat width), (width)) \
  X(void, LoadIdentity, (), ()) \
  X(void, LoadMatrixf, (const GLfloat* m), (m)) \
  X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params)) \
  X(void, Materiali, (GLenum face, GLenum pname, GLint param), (face, pname, param)) \
  X(void, MatrixMode, (GLenum mode), (mode)) \
  X(void, Normal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz)) \
  X(void, NormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr)) \
  X(void, Ortho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
  X(void, PixelStorei, (GLenum pname, GLint param), (pname, param)) \
  X(void, PolygonMode, (GLenum face, GLenum mode), (face, mode)) \
  X(void, PolygonStipple, (const GLubyte* mask), (mask)) \
  X(void, PopAttrib, (), ()) \
  X(void, PopClientAttrib, (), ()) \
  X(void, PopMatrix, (), ()) \
  X(void, PrioritizeTextures, (GLsizei n, const GLuint* textures, const GLclampf* priorities), (n, textures, priorities)) \
  X(void, PushAttrib, (GLbitfield mask), (mask)) \
  X(void, PushClientAttrib, (GLbitfield mask), (mask)) \
  X(void, PushMatrix, (), ()) \
  X(void, ReadBuffer, (GLenum mode), (mode)) \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels), (x, y, width, height, format, type, pixels)) \
  X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z)) \
  X(void, Scalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(void, ShadeModel, (GLenum mode), (mode)) \
  X(void, TexCoord2f, (GLfloat s, GLfloat t), (s, t)) \
  X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
  X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, TexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param)) \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid* pixels), (target, level, internalFormat, width, height, border, format, type, pixels)) \
  X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, Vertex2f, (GLfloat x, GLfloat y), (x, y)) \
  X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
  X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// Extension functions, asked from the current rendering context, in four
// groups: shaders, multitexture, buffer objects, frame-buffer objects. The
// shader group ends with the status and log queries, which the player uses
// only to report a shader that fails.
#define VANU_GL_EXTENSION_FUNCTIONS(X) \
  X(void, AttachShader, (GLuint program, GLuint shader), (program, shader)) \
  X(void, CompileShader, (GLuint shader), (shader)) \
  X(GLuint, CreateShader, (GLenum type), (type)) \
  X(GLuint, CreateProgram, (), ()) \
  X(void, DeleteShader, (GLuint shader), (shader)) \
  X(void, DeleteProgram, (GLuint program), (program)) \
  X(void, DetachShader, (GLuint program, GLuint shader), (program, shader)) \
  X(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name)) \
  X(void, LinkProgram, (GLuint program), (program)) \
  X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length), (shader, count, string, length)) \
  X(void, Uniform1f, (GLint location, GLfloat v0), (location, v0)) \
  X(void, Uniform1i, (GLint location, GLint v0), (location, v0)) \
  X(void, UseProgram, (GLuint program), (program)) \
  X(void, GetShaderiv, (GLuint shader, GLenum pname, GLint* params), (shader, pname, params)) \
  X(void, GetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog), (shader, bufSize, length, infoLog)) \
  X(void, GetProgramiv, (GLuint program, GLenum pname, GLint* params), (program, pname, params)) \
  X(void, GetProgramInfoLog, (GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog), (program, bufSize, length, infoLog)) \
  X(void, ActiveTexture, (GLenum texture), (texture)) \
  X(void, BindBufferARB, (GLenum target, GLuint buffer), (target, buffer)) \
  X(void, DeleteBuffersARB, (GLsizei n, const GLuint* buffers), (n, buffers)) \
  X(void, GenBuffersARB, (GLsizei n, GLuint* buffers), (n, buffers)) \
  X(void, BufferDataARB, (GLenum target, GLsizeiptrARB size, const void* data, GLenum usage), (target, size, data, usage)) \
  X(void, BufferSubDataARB, (GLenum target, GLintptrARB offset, GLsizeiptrARB size, const void* data), (target, offset, size, data)) \
  X(GLboolean, IsRenderbufferEXT, (GLuint renderbuffer), (renderbuffer)) \
  X(void, BindRenderbufferEXT, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
  X(void, DeleteRenderbuffersEXT, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers)) \
  X(void, GenRenderbuffersEXT, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers)) \
  X(void, RenderbufferStorageEXT, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
  X(void, BindFramebufferEXT, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
  X(void, DeleteFramebuffersEXT, (GLsizei n, const GLuint* framebuffers), (n, framebuffers)) \
  X(void, GenFramebuffersEXT, (GLsizei n, GLuint* framebuffers), (n, framebuffers)) \
  X(GLenum, CheckFramebufferStatusEXT, (GLenum target), (target)) \
  X(void, FramebufferTexture2DEXT, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
  X(void, FramebufferRenderbufferEXT, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
  X(void, GenerateMipmapEXT, (GLenum target), (target))
