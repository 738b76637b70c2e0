// The OpenGL entry points the engine may call, declared once as X-macros:
// X(return type, name without the "gl" prefix, parameters, argument names).
// The table structure, the loader, the names and the test recorder are all
// generated from these lists, so their order is the order of lookup.
#pragma once

// Core functions, taken from the OpenGL library by name ("gl" + name).
#define VANU_GL_CORE_FUNCTIONS(X) \
  X(void, Accum, (GLenum op, GLfloat value), (op, value)) \
  X(void, AlphaFunc, (GLenum func, GLclampf ref), (func, ref)) \
  X(GLboolean, AreTexturesResident, (GLsizei n, const GLuint* textures, GLboolean* residences), (n, textures, residences)) \
  X(void, ArrayElement, (GLint i), (i)) \
  X(void, Begin, (GLenum mode), (mode)) \
  X(void, BindTexture, (GLenum target, GLuint texture), (target, texture)) \
  X(void, Bitmap, (GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove, const GLubyte* bitmap), (width, height, xorig, yorig, xmove, ymove, bitmap)) \
  X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
  X(void, CallList, (GLuint list), (list)) \
  X(void, CallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists)) \
  X(void, Clear, (GLbitfield mask), (mask)) \
  X(void, ClearAccum, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, ClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
  X(void, ClearDepth, (GLclampd depth), (depth)) \
  X(void, ClearIndex, (GLfloat c), (c)) \
  X(void, ClearStencil, (GLint s), (s)) \
  X(void, ClipPlane, (GLenum plane, const GLdouble* equation), (plane, equation)) \
  X(void, Color3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue)) \
  X(void, Color3fv, (const GLfloat* v), (v)) \
  X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, Color4fv, (const GLfloat* v), (v)) \
  X(void, ColorMaterial, (GLenum face, GLenum mode), (face, mode)) \
  X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
  X(void, CopyPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum type), (x, y, width, height, type)) \
  X(void, CopyTexImage1D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLint border), (target, level, internalformat, x, y, width, border)) \
  X(void, CopyTexImage2D, (GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border), (target, level, internalformat, x, y, width, height, border)) \
  X(void, CopyTexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width), (target, level, xoffset, x, y, width)) \
  X(void, CopyTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), (target, level, xoffset, yoffset, x, y, width, height)) \
  X(void, CullFace, (GLenum mode), (mode)) \
  X(void, DeleteLists, (GLuint list, GLsizei range), (list, range)) \
  X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures)) \
  X(void, DepthFunc, (GLenum func), (func)) \
  X(void, DepthMask, (GLboolean flag), (flag)) \
  X(void, DepthRange, (GLclampd near_val, GLclampd far_val), (near_val, far_val)) \
  X(void, Disable, (GLenum cap), (cap)) \
  X(void, DisableClientState, (GLenum cap), (cap)) \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
  X(void, DrawBuffer, (GLenum mode), (mode)) \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices), (mode, count, type, indices)) \
  X(void, DrawPixels, (GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels), (width, height, format, type, pixels)) \
  X(void, EdgeFlag, (GLboolean flag), (flag)) \
  X(void, EdgeFlagPointer, (GLsizei stride, const GLvoid* ptr), (stride, ptr)) \
  X(void, EdgeFlagv, (const GLboolean* flag), (flag)) \
  X(void, Enable, (GLenum cap), (cap)) \
  X(void, EnableClientState, (GLenum cap), (cap)) \
  X(void, End, (), ()) \
  X(void, EndList, (), ()) \
  X(void, FeedbackBuffer, (GLsizei size, GLenum type, GLfloat* buffer), (size, type, buffer)) \
  X(void, Finish, (), ()) \
  X(void, Flush, (), ()) \
  X(void, Fogf, (GLenum pname, GLfloat param), (pname, param)) \
  X(void, Fogfv, (GLenum pname, const GLfloat* params), (pname, params)) \
  X(void, Fogi, (GLenum pname, GLint param), (pname, param)) \
  X(void, Fogiv, (GLenum pname, const GLint* params), (pname, params)) \
  X(void, FrontFace, (GLenum mode), (mode)) \
  X(void, Frustum, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
  X(GLuint, GenLists, (GLsizei range), (range)) \
  X(void, GenTextures, (GLsizei n, GLuint* textures), (n, textures)) \
  X(void, GetBooleanv, (GLenum pname, GLboolean* params), (pname, params)) \
  X(void, GetClipPlane, (GLenum plane, GLdouble* equation), (plane, equation)) \
  X(void, GetDoublev, (GLenum pname, GLdouble* params), (pname, params)) \
  X(GLenum, GetError, (), ()) \
  X(void, GetFloatv, (GLenum pname, GLfloat* params), (pname, params)) \
  X(void, GetIntegerv, (GLenum pname, GLint* params), (pname, params)) \
  X(void, GetLightfv, (GLenum light, GLenum pname, GLfloat* params), (light, pname, params)) \
  X(void, GetLightiv, (GLenum light, GLenum pname, GLint* params), (light, pname, params)) \
  X(void, GetMapdv, (GLenum target, GLenum query, GLdouble* v), (target, query, v)) \
  X(void, GetMapfv, (GLenum target, GLenum query, GLfloat* v), (target, query, v)) \
  X(void, GetMapiv, (GLenum target, GLenum query, GLint* v), (target, query, v)) \
  X(void, GetMaterialfv, (GLenum face, GLenum pname, GLfloat* params), (face, pname, params)) \
  X(void, GetMaterialiv, (GLenum face, GLenum pname, GLint* params), (face, pname, params)) \
  X(void, GetPixelMapfv, (GLenum map, GLfloat* values), (map, values)) \
  X(void, GetPixelMapuiv, (GLenum map, GLuint* values), (map, values)) \
  X(void, GetPixelMapusv, (GLenum map, GLushort* values), (map, values)) \
  X(void, GetPointerv, (GLenum pname, GLvoid** params), (pname, params)) \
  X(void, GetPolygonStipple, (GLubyte* mask), (mask)) \
  X(const GLubyte*, GetString, (GLenum name), (name)) \
  X(void, GetTexEnvfv, (GLenum target, GLenum pname, GLfloat* params), (target, pname, params)) \
  X(void, GetTexEnviv, (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
  X(void, GetTexGendv, (GLenum coord, GLenum pname, GLdouble* params), (coord, pname, params)) \
  X(void, GetTexGenfv, (GLenum coord, GLenum pname, GLfloat* params), (coord, pname, params)) \
  X(void, GetTexGeniv, (GLenum coord, GLenum pname, GLint* params), (coord, pname, params)) \
  X(void, GetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels), (target, level, format, type, pixels)) \
  X(void, GetTexLevelParameterfv, (GLenum target, GLint level, GLenum pname, GLfloat* params), (target, level, pname, params)) \
  X(void, GetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint* params), (target, level, pname, params)) \
  X(void, GetTexParameterfv, (GLenum target, GLenum pname, GLfloat* params), (target, pname, params)) \
  X(void, GetTexParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
  X(void, Hint, (GLenum target, GLenum mode), (target, mode)) \
  X(void, IndexMask, (GLuint mask), (mask)) \
  X(void, IndexPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr)) \
  X(void, InitNames, (), ()) \
  X(void, InterleavedArrays, (GLenum format, GLsizei stride, const GLvoid* pointer), (format, stride, pointer)) \
  X(GLboolean, IsEnabled, (GLenum cap), (cap)) \
  X(GLboolean, IsList, (GLuint list), (list)) \
  X(GLboolean, IsTexture, (GLuint texture), (texture)) \
  X(void, LightModelf, (GLenum pname, GLfloat param), (pname, param)) \
  X(void, LightModelfv, (GLenum pname, const GLfloat* params), (pname, params)) \
  X(void, LightModeli, (GLenum pname, GLint param), (pname, param)) \
  X(void, LightModeliv, (GLenum pname, const GLint* params), (pname, params)) \
  X(void, Lightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param)) \
  X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params)) \
  X(void, Lighti, (GLenum light, GLenum pname, GLint param), (light, pname, param)) \
  X(void, Lightiv, (GLenum light, GLenum pname, const GLint* params), (light, pname, params)) \
  X(void, LineStipple, (GLint factor, GLushort pattern), (factor, pattern)) \
  X(void, LineWidth, (GLfloat width), (width)) \
  X(void, ListBase, (GLuint base), (base)) \
  X(void, LoadIdentity, (), ()) \
  X(void, LoadMatrixd, (const GLdouble* m), (m)) \
  X(void, LoadMatrixf, (const GLfloat* m), (m)) \
  X(void, LoadName, (GLuint name), (name)) \
  X(void, LogicOp, (GLenum opcode), (opcode)) \
  X(void, Materialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
  X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params)) \
  X(void, Materiali, (GLenum face, GLenum pname, GLint param), (face, pname, param)) \
  X(void, Materialiv, (GLenum face, GLenum pname, const GLint* params), (face, pname, params)) \
  X(void, MatrixMode, (GLenum mode), (mode)) \
  X(void, MultMatrixd, (const GLdouble* m), (m)) \
  X(void, MultMatrixf, (const GLfloat* m), (m)) \
  X(void, NewList, (GLuint list, GLenum mode), (list, mode)) \
  X(void, Normal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz)) \
  X(void, Normal3fv, (const GLfloat* v), (v)) \
  X(void, NormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr)) \
  X(void, Ortho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
  X(void, PassThrough, (GLfloat token), (token)) \
  X(void, PixelMapfv, (GLenum map, GLsizei mapsize, const GLfloat* values), (map, mapsize, values)) \
  X(void, PixelMapuiv, (GLenum map, GLsizei mapsize, const GLuint* values), (map, mapsize, values)) \
  X(void, PixelMapusv, (GLenum map, GLsizei mapsize, const GLushort* values), (map, mapsize, values)) \
  X(void, PixelStoref, (GLenum pname, GLfloat param), (pname, param)) \
  X(void, PixelStorei, (GLenum pname, GLint param), (pname, param)) \
  X(void, PixelTransferf, (GLenum pname, GLfloat param), (pname, param)) \
  X(void, PixelTransferi, (GLenum pname, GLint param), (pname, param)) \
  X(void, PixelZoom, (GLfloat xfactor, GLfloat yfactor), (xfactor, yfactor)) \
  X(void, PointSize, (GLfloat size), (size)) \
  X(void, PolygonMode, (GLenum face, GLenum mode), (face, mode)) \
  X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units)) \
  X(void, PolygonStipple, (const GLubyte* mask), (mask)) \
  X(void, PopAttrib, (), ()) \
  X(void, PopClientAttrib, (), ()) \
  X(void, PopMatrix, (), ()) \
  X(void, PopName, (), ()) \
  X(void, PrioritizeTextures, (GLsizei n, const GLuint* textures, const GLclampf* priorities), (n, textures, priorities)) \
  X(void, PushAttrib, (GLbitfield mask), (mask)) \
  X(void, PushClientAttrib, (GLbitfield mask), (mask)) \
  X(void, PushMatrix, (), ()) \
  X(void, PushName, (GLuint name), (name)) \
  X(void, RasterPos2d, (GLdouble x, GLdouble y), (x, y)) \
  X(void, RasterPos2dv, (const GLdouble* v), (v)) \
  X(void, RasterPos2f, (GLfloat x, GLfloat y), (x, y)) \
  X(void, RasterPos2fv, (const GLfloat* v), (v)) \
  X(void, RasterPos2i, (GLint x, GLint y), (x, y)) \
  X(void, RasterPos2iv, (const GLint* v), (v)) \
  X(void, RasterPos2s, (GLshort x, GLshort y), (x, y)) \
  X(void, RasterPos2sv, (const GLshort* v), (v)) \
  X(void, RasterPos3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
  X(void, RasterPos3dv, (const GLdouble* v), (v)) \
  X(void, RasterPos3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, RasterPos3fv, (const GLfloat* v), (v)) \
  X(void, RasterPos3i, (GLint x, GLint y, GLint z), (x, y, z)) \
  X(void, RasterPos3iv, (const GLint* v), (v)) \
  X(void, RasterPos3s, (GLshort x, GLshort y, GLshort z), (x, y, z)) \
  X(void, RasterPos3sv, (const GLshort* v), (v)) \
  X(void, RasterPos4d, (GLdouble x, GLdouble y, GLdouble z, GLdouble w), (x, y, z, w)) \
  X(void, RasterPos4dv, (const GLdouble* v), (v)) \
  X(void, RasterPos4f, (GLfloat x, GLfloat y, GLfloat z, GLfloat w), (x, y, z, w)) \
  X(void, RasterPos4fv, (const GLfloat* v), (v)) \
  X(void, RasterPos4i, (GLint x, GLint y, GLint z, GLint w), (x, y, z, w)) \
  X(void, RasterPos4iv, (const GLint* v), (v)) \
  X(void, RasterPos4s, (GLshort x, GLshort y, GLshort z, GLshort w), (x, y, z, w)) \
  X(void, RasterPos4sv, (const GLshort* v), (v)) \
  X(void, ReadBuffer, (GLenum mode), (mode)) \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels), (x, y, width, height, format, type, pixels)) \
  X(void, Rectd, (GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2), (x1, y1, x2, y2)) \
  X(void, Rectdv, (const GLdouble* v1, const GLdouble* v2), (v1, v2)) \
  X(void, Rectf, (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2), (x1, y1, x2, y2)) \
  X(void, Rectfv, (const GLfloat* v1, const GLfloat* v2), (v1, v2)) \
  X(void, Recti, (GLint x1, GLint y1, GLint x2, GLint y2), (x1, y1, x2, y2)) \
  X(void, Rectiv, (const GLint* v1, const GLint* v2), (v1, v2)) \
  X(void, Rects, (GLshort x1, GLshort y1, GLshort x2, GLshort y2), (x1, y1, x2, y2)) \
  X(void, Rectsv, (const GLshort* v1, const GLshort* v2), (v1, v2)) \
  X(GLint, RenderMode, (GLenum mode), (mode)) \
  X(void, Rotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z)) \
  X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z)) \
  X(void, Scaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
  X(void, Scalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(void, SelectBuffer, (GLsizei size, GLuint* buffer), (size, buffer)) \
  X(void, ShadeModel, (GLenum mode), (mode)) \
  X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask)) \
  X(void, StencilMask, (GLuint mask), (mask)) \
  X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass)) \
  X(void, TexCoord1d, (GLdouble s), (s)) \
  X(void, TexCoord1dv, (const GLdouble* v), (v)) \
  X(void, TexCoord1f, (GLfloat s), (s)) \
  X(void, TexCoord1fv, (const GLfloat* v), (v)) \
  X(void, TexCoord1i, (GLint s), (s)) \
  X(void, TexCoord1iv, (const GLint* v), (v)) \
  X(void, TexCoord1s, (GLshort s), (s)) \
  X(void, TexCoord1sv, (const GLshort* v), (v)) \
  X(void, TexCoord2d, (GLdouble s, GLdouble t), (s, t)) \
  X(void, TexCoord2dv, (const GLdouble* v), (v)) \
  X(void, TexCoord2f, (GLfloat s, GLfloat t), (s, t)) \
  X(void, TexCoord2fv, (const GLfloat* v), (v)) \
  X(void, TexCoord2i, (GLint s, GLint t), (s, t)) \
  X(void, TexCoord2iv, (const GLint* v), (v)) \
  X(void, TexCoord2s, (GLshort s, GLshort t), (s, t)) \
  X(void, TexCoord2sv, (const GLshort* v), (v)) \
  X(void, TexCoord3d, (GLdouble s, GLdouble t, GLdouble r), (s, t, r)) \
  X(void, TexCoord3dv, (const GLdouble* v), (v)) \
  X(void, TexCoord3f, (GLfloat s, GLfloat t, GLfloat r), (s, t, r)) \
  X(void, TexCoord3fv, (const GLfloat* v), (v)) \
  X(void, TexCoord3i, (GLint s, GLint t, GLint r), (s, t, r)) \
  X(void, TexCoord3iv, (const GLint* v), (v)) \
  X(void, TexCoord3s, (GLshort s, GLshort t, GLshort r), (s, t, r)) \
  X(void, TexCoord3sv, (const GLshort* v), (v)) \
  X(void, TexCoord4d, (GLdouble s, GLdouble t, GLdouble r, GLdouble q), (s, t, r, q)) \
  X(void, TexCoord4dv, (const GLdouble* v), (v)) \
  X(void, TexCoord4f, (GLfloat s, GLfloat t, GLfloat r, GLfloat q), (s, t, r, q)) \
  X(void, TexCoord4fv, (const GLfloat* v), (v)) \
  X(void, TexCoord4i, (GLint s, GLint t, GLint r, GLint q), (s, t, r, q)) \
  X(void, TexCoord4iv, (const GLint* v), (v)) \
  X(void, TexCoord4s, (GLshort s, GLshort t, GLshort r, GLshort q), (s, t, r, q)) \
  X(void, TexCoord4sv, (const GLshort* v), (v)) \
  X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr), (size, type, stride, ptr)) \
  X(void, TexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
  X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params)) \
  X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, TexEnviv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params)) \
  X(void, TexGend, (GLenum coord, GLenum pname, GLdouble param), (coord, pname, param)) \
  X(void, TexGendv, (GLenum coord, GLenum pname, const GLdouble* params), (coord, pname, params)) \
  X(void, TexGenf, (GLenum coord, GLenum pname, GLfloat param), (coord, pname, param)) \
  X(void, TexGenfv, (GLenum coord, GLenum pname, const GLfloat* params), (coord, pname, params)) \
  X(void, TexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param)) \
  X(void, TexGeniv, (GLenum coord, GLenum pname, const GLint* params), (coord, pname, params)) \
  X(void, TexImage1D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format, GLenum type, const GLvoid* pixels), (target, level, internalFormat, width, border, format, type, pixels)) \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid* pixels), (target, level, internalFormat, width, height, border, format, type, pixels)) \
  X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
  X(void, TexParameterfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params)) \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, TexParameteriv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params)) \
  X(void, TexSubImage1D, (GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type, const GLvoid* pixels), (target, level, xoffset, width, format, type, pixels)) \
  X(void, TexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
  X(void, Translated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z)) \
  X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, Vertex2f, (GLfloat x, GLfloat y), (x, y)) \
  X(void, Vertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
  X(void, Vertex3fv, (const GLfloat* v), (v)) \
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
