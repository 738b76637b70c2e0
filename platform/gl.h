// OpenGL entry points. The engine links no OpenGL library: it opens the
// system's library at start-up, takes every core function from it by name,
// and asks the rendering context for the extension functions once it exists.
// Every OpenGL call of the engine goes through the table `gl`:
//
//   gl.Clear(GL_COLOR_BUFFER_BIT);
//   if (gl.ShadersSupported) gl.UseProgram(program);
//
// so tests can install a recording table (tests/support/gl_recorder.h) and
// check the exact calls without a driver.
#pragma once

#include <GL/gl.h>  // types and constants only; its function declarations are never linked
#include <GL/glext.h>  // Windows' gl.h stops at OpenGL 1.1; elsewhere gl.h has included it already

#include "platform/gl_functions.h"

namespace vanu {

// The library opened by program initialisation: the back end's system
// library ("libGL.so.1", "opengl32.dll").
extern const char* const OpenGLLibraryName;

// Entries looked up by name: the core table without its lookup slot (248),
// and the extension table (35).
#define VANU_GL_COUNT(ret, name, params, args) +1
inline constexpr int GLCoreFunctionCount = VANU_GL_CORE_FUNCTIONS(VANU_GL_COUNT);
inline constexpr int GLExtensionFunctionCount = VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_COUNT);
#undef VANU_GL_COUNT

// The names looked up, in lookup order ("glAccum" ... "glViewport";
// "glAttachShader" ... "glGenerateMipmapEXT").
extern const char* const GLCoreFunctionNames[GLCoreFunctionCount];
extern const char* const GLExtensionFunctionNames[GLExtensionFunctionCount];

struct TGLTable {
#define VANU_GL_POINTER(ret, name, params, args) ret(*name) params = nullptr;
  VANU_GL_CORE_FUNCTIONS(VANU_GL_POINTER)
  // Last entry of the core table: the rendering context's own lookup, which
  // answers extension functions once a context is current.
  void* (*GetProcAddress)(const char* name) = nullptr;
  VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_POINTER)
#undef VANU_GL_POINTER

  // Set with the extension functions; each rendering feature tests its flag
  // before calling into that group.
  bool ShadersSupported = false;        // glUseProgram found
  bool MultiTextureSupported = false;   // glActiveTexture found
  bool VertexBuffersSupported = false;  // glBindBufferARB found
  bool FrameBuffersSupported = false;   // glIsRenderbufferEXT found
};

// The process's entry points: null until loaded (or after unloading).
extern TGLTable gl;

// A table whose every entry, core and extension, returns at once (queries
// answer 0, names 0) with every feature flag set; its context lookup answers
// the same entries. Installed in `gl`, the engine runs a game with all its
// drawing code and no driver: for measuring the engine's own cost and for
// running games where nothing need be seen.
TGLTable NullGLTable();

// Opens the library unless it is open already and fills the core table (a
// function the library lacks stays null), and the lookup slot with the
// window system's context lookup. When the library cannot be opened: an error
// box naming it, then FatalError "OpenGL could not be loaded".
void LoadOpenGL(const char* libraryName);

// Fills the extension table through the current context's lookup and sets the
// four capability flags. Call once per context, after it is made current.
void LoadGLExtensions();

// The current context's address of an OpenGL function; null before a
// context exists or when the driver does not have it.
void* GetGLProcAddress(const char* name);

// Closes the library and clears the whole table, so a stale entry cannot be
// called.
void UnloadOpenGL();

// The renderer draws with the fixed-function pipeline, which a core-profile
// context lacks: ends in FatalError for such a context, or one that does not
// tell its version. Call with the new context current.
void RequireFixedFunctionContext();

bool OpenGLLoaded();

}  // namespace vanu
