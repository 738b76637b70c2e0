// The prototypes of the system's OpenGL headers are declared here only to
// check the table's signatures against them; nothing calls them.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace vanu {
namespace {

// Checks at compile time that each table entry has the same type as a pointer to the OpenGL
// header's function of that name. The function lists call the macro once per function with its
// return type, name, parameters and arguments.
#define VANU_GL_CHECK(ret, name, params, args)                                     \
  static_assert(std::is_same_v<decltype(TGLTable::name), decltype(&::gl##name)>, \
                "the table's gl" #name " differs from the OpenGL headers");
VANU_GL_CORE_FUNCTIONS(VANU_GL_CHECK)
VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_CHECK)
#undef VANU_GL_CHECK

TEST(GLTableTest, NamesInLookupOrder) {
  ASSERT_EQ(GLCoreFunctionCount, 81);  // with the context lookup, 82 core entries
  EXPECT_STREQ(GLCoreFunctionNames[0], "glAccum");
  EXPECT_STREQ(GLCoreFunctionNames[4], "glBitmap");
  EXPECT_STREQ(GLCoreFunctionNames[7], "glClearAccum");
  EXPECT_STREQ(GLCoreFunctionNames[80], "glViewport");
  // Core names must stay strictly ascending by strcmp, the order in which lookups are done.
  for (int i = 1; i < GLCoreFunctionCount; ++i)
    EXPECT_LT(std::strcmp(GLCoreFunctionNames[i - 1], GLCoreFunctionNames[i]), 0) << GLCoreFunctionNames[i];

  // Extension names follow their groups: shaders, then multitexture, vertex buffers and frame
  // buffers. They are not in alphabetical order.
  const char* const extensions[] = {
      "glAttachShader", "glCompileShader", "glCreateShader", "glCreateProgram", "glDeleteShader",
      "glDeleteProgram", "glDetachShader", "glGetUniformLocation", "glLinkProgram", "glShaderSource",
      "glUniform1f", "glUniform1i", "glUseProgram", "glGetShaderiv", "glGetShaderInfoLog", "glGetProgramiv",
      "glGetProgramInfoLog", "glActiveTexture", "glBindBufferARB",
      "glDeleteBuffersARB", "glGenBuffersARB", "glBufferDataARB", "glBufferSubDataARB", "glIsRenderbufferEXT",
      "glBindRenderbufferEXT", "glDeleteRenderbuffersEXT", "glGenRenderbuffersEXT", "glRenderbufferStorageEXT",
      "glBindFramebufferEXT", "glDeleteFramebuffersEXT", "glGenFramebuffersEXT", "glCheckFramebufferStatusEXT",
      "glFramebufferTexture2DEXT", "glFramebufferRenderbufferEXT", "glGenerateMipmapEXT"};
  ASSERT_EQ(GLExtensionFunctionCount, 35);
  for (int i = 0; i < GLExtensionFunctionCount; ++i) EXPECT_STREQ(GLExtensionFunctionNames[i], extensions[i]);
}

TEST(GLTableTest, LoadingIsIdempotentAndUnloadingClearsTheTable) {
  LoadOpenGL(OpenGLLibraryName);
  // Every core entry and GetProcAddress are found once the library loads.
  ASSERT_TRUE(OpenGLLoaded());
#define VANU_GL_EXPECT_FOUND(ret, name, params, args) EXPECT_NE(gl.name, nullptr) << "gl" #name;
  VANU_GL_CORE_FUNCTIONS(VANU_GL_EXPECT_FOUND)
#undef VANU_GL_EXPECT_FOUND
  EXPECT_NE(gl.GetProcAddress, nullptr);
  EXPECT_EQ(gl.UseProgram, nullptr);  // extensions wait for a context

  // A second load does nothing, so it cannot undo what was set since.
  const auto clear = gl.Clear;
  gl.Clear = nullptr;
  LoadOpenGL(OpenGLLibraryName);
  EXPECT_EQ(gl.Clear, nullptr);

  // Unloading clears the core entries and the lookup. Reloading finds Clear at the same address
  // again.
  UnloadOpenGL();
  EXPECT_FALSE(OpenGLLoaded());
  EXPECT_EQ(gl.Viewport, nullptr);
  EXPECT_EQ(gl.GetProcAddress, nullptr);
  LoadOpenGL(OpenGLLibraryName);
  EXPECT_EQ(gl.Clear, clear);
  UnloadOpenGL();
}

// Each EXPECT_EXIT runs the load in a child process that must exit with code 1. The two calls
// check the library name and the general message separately.
TEST(GLTableDeathTest, MissingLibraryIsFatal) {
  // The library's name and the system's reason come first, on lines of their own.
  EXPECT_EXIT(LoadOpenGL("libvanu-no-such-gl.so.1"), testing::ExitedWithCode(1), "VANU Error: libvanu-no-such-gl.so.1");
  EXPECT_EXIT(LoadOpenGL("libvanu-no-such-gl.so.1"), testing::ExitedWithCode(1), "VANU Error: OpenGL could not be loaded");
}

// A driver that has every extension function except those named in Missing.
const char* Missing[2];
int Dummy;
// Returns Dummy's address for every name not listed in Missing; null slots in Missing match
// nothing.
void* FakeLookup(const char* name) {
  for (const char* missing : Missing)
    if (missing && std::strcmp(name, missing) == 0) return nullptr;
  return &Dummy;
}

TEST(GLTableTest, CapabilityFlagsFollowTheirGroups) {
  struct TCase {
    const char* Missing[2];
    bool Shaders, MultiTexture, VertexBuffers, FrameBuffers;
  };
  // From these cases: a missing glUseProgram clears shaders, glActiveTexture clears multitexture,
  // glBindBufferARB clears vertex buffers, and glIsRenderbufferEXT clears frame buffers. A missing
  // glGenerateMipmapEXT changes no flag.
  const TCase cases[] = {
      {{nullptr, nullptr}, true, true, true, true},
      {{"glUseProgram", nullptr}, false, true, true, true},
      {{"glActiveTexture", "glBindBufferARB"}, true, false, false, true},
      {{"glIsRenderbufferEXT", nullptr}, true, true, true, false},
      {{"glGenerateMipmapEXT", nullptr}, true, true, true, true},  // only the first of a group decides
  };
  // The loads fill the table with Dummy's address, so the table is saved here and put back at the
  // end.
  const TGLTable saved = gl;
  for (const TCase& c : cases) {
    Missing[0] = c.Missing[0];
    Missing[1] = c.Missing[1];
    // LoadGLExtensions looks names up through GetProcAddress, so the fake lookup is installed
    // before each load.
    gl.GetProcAddress = FakeLookup;
    LoadGLExtensions();
    EXPECT_EQ(gl.ShadersSupported, c.Shaders) << c.Missing[0];
    EXPECT_EQ(gl.MultiTextureSupported, c.MultiTexture) << c.Missing[0];
    EXPECT_EQ(gl.VertexBuffersSupported, c.VertexBuffers) << c.Missing[0];
    EXPECT_EQ(gl.FrameBuffersSupported, c.FrameBuffers) << c.Missing[0];
  }
  gl = saved;
}

}  // namespace
}  // namespace vanu
