/*
 * Checks the recording OpenGL stub. While a TGLRecorder lives, calls through the global gl table
 * land in its Calls list: scalar arguments as doubles, array contents as a separate list, and
 * strings as text. Queries get fixed or preset answers, and names for textures, lists and programs
 * come from one counter. When the recorder goes out of scope, the previous table is put back.
 */
#include "support/gl_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vanu {
namespace {

using testing::ElementsAre;

TEST(GLRecorderTest, RecordsCallsWithTheirArguments) {
  TGLRecorder recorder;
  const GLfloat position[4] = {1, 2, 3, 0};
  const GLfloat matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
  const GLfloat shininess = 32;
  const GLuint textures[2] = {7, 9};
  const GLubyte pixels[4] = {};
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.Frustum(-1, 1, -0.75, 0.75, 0.1, 100);
  gl.Lightfv(GL_LIGHT0, GL_POSITION, position);
  gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
  gl.LoadMatrixf(matrix);
  gl.Color3fv(position);
  gl.DeleteTextures(2, textures);
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  gl.UseProgram(3);

  const double pixelsAddress = static_cast<double>(reinterpret_cast<uintptr_t>(pixels));
  // Pointer arguments are expanded by the number of values each call reads: 4 for a light
  // position, 1 for shininess, 16 for a matrix, 3 for a colour, and the count for deleted
  // textures. The texture image pointer is kept as its address.
  EXPECT_THAT(recorder.Calls,
              ElementsAre(GLCall("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
                          GLCall("glFrustum", {-1, 1, -0.75, 0.75, 0.1, 100}),
                          GLCall("glLightfv", {GL_LIGHT0, GL_POSITION}, {1, 2, 3, 0}),
                          GLCall("glMaterialfv", {GL_FRONT_AND_BACK, GL_SHININESS}, {32}),
                          GLCall("glLoadMatrixf", {}, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1}),
                          GLCall("glColor3fv", {}, {1, 2, 3}),
                          GLCall("glDeleteTextures", {2}, {7, 9}),
                          GLCall("glTexImage2D", {GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                                  pixelsAddress}),
                          GLCall("glUseProgram", {3})));
  // Enum arguments print as decimal numbers, and array contents print in brackets.
  EXPECT_EQ(DescribeGLCall(recorder.Calls[2]), "glLightfv(16384, 4611, [1 2 3 0])");
}

TEST(GLRecorderTest, QueriesAnswerPlausibleValues) {
  TGLRecorder recorder;
  GLint viewport[4] = {};
  gl.GetIntegerv(GL_VIEWPORT, viewport);
  // With no answer set, the viewport reads 800 x 600 and the projection has 1 in its first and
  // last elements. An answer put in Answers replaces the default, and an unknown query writes 0.
  EXPECT_THAT(viewport, ElementsAre(0, 0, 800, 600));
  GLfloat projection[16] = {};
  gl.GetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_EQ(projection[0], 1.0f);
  EXPECT_EQ(projection[15], 1.0f);
  recorder.Answers[GL_CURRENT_RASTER_POSITION] = {12, 0, 0, 1};
  GLfloat raster[4] = {};
  gl.GetFloatv(GL_CURRENT_RASTER_POSITION, raster);
  EXPECT_EQ(raster[0], 12.0f);
  GLint unknown = 99;
  gl.GetIntegerv(GL_STENCIL_BITS, &unknown);
  EXPECT_EQ(unknown, 0);

  GLuint names[2] = {};
  gl.GenTextures(2, names);
  // Names share one counter starting at 1. Two textures take 1 and 2, three lists take 3 to 5, so
  // the next program is 6.
  EXPECT_THAT(names, ElementsAre(1u, 2u));
  EXPECT_EQ(gl.GenLists(3), 3u);
  EXPECT_EQ(gl.CreateProgram(), 6u);
  EXPECT_EQ(gl.CheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_EXT));
  EXPECT_STREQ(reinterpret_cast<const char*>(gl.GetString(GL_VERSION)), "2.1");
  EXPECT_EQ(gl.GetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_THAT(recorder.CallsTo("glGenTextures"), ElementsAre(GLCall("glGenTextures", {2})));
}

TEST(GLRecorderTest, StringsAreRecordedAsText) {
  TGLRecorder recorder;
  const GLchar* parts[2] = {"void main() {", " gl_FragColor = vec4(1.0); }garbage"};
  const GLint lengths[2] = {-1, 28};
  // A length of -1 takes the whole part, and 28 cuts the second part after its closing brace,
  // dropping "garbage". The parts are joined into one text.
  gl.ShaderSource(4, 2, parts, lengths);
  gl.GetUniformLocation(5, "Time");
  EXPECT_THAT(recorder.Calls,
              ElementsAre(GLCall("glShaderSource", {4, 2}, {}, "void main() { gl_FragColor = vec4(1.0); }"),
                          GLCall("glGetUniformLocation", {5}, {}, "Time")));
}

TEST(GLRecorderTest, HasEveryExtensionAndRestoresThePreviousTable) {
  const TGLTable before = gl;
  {
    TGLRecorder recorder;
    // The recorder reports all four extension groups as supported.
    EXPECT_TRUE(gl.ShadersSupported && gl.MultiTextureSupported && gl.VertexBuffersSupported &&
                gl.FrameBuffersSupported);
    EXPECT_NE(GetGLProcAddress("glGenerateMipmapEXT"), nullptr);
    EXPECT_EQ(GetGLProcAddress("glNoSuchFunction"), nullptr);
    LoadGLExtensions();  // as a renderer would, finding the same stubs
    GLuint buffer = 0;
    gl.GenBuffersARB(1, &buffer);
    EXPECT_EQ(buffer, 1u);
    // Only the buffer call is recorded; the lookups and the extension load add nothing.
    EXPECT_THAT(recorder.Names(), ElementsAre("glGenBuffersARB"));
  }
  // Once the scope ends, the entries and flags equal the copy taken before it.
  EXPECT_EQ(gl.Clear, before.Clear);
  EXPECT_EQ(gl.UseProgram, before.UseProgram);
  EXPECT_EQ(gl.ShadersSupported, before.ShadersSupported);
}

}  // namespace
}  // namespace vanu
