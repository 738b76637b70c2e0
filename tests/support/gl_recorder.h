// A recording OpenGL table for tests: while a TGLRecorder lives, every entry
// of `gl` (core, lookup and extensions) is a stub that appends the call to
// Calls, so a test can check what a render step asks of OpenGL, call by call,
// without a driver:
//
//   TGLRecorder recorder;
//   DrawSomething();
//   EXPECT_THAT(recorder.Calls, ElementsAre(GLCall("glMatrixMode", {GL_PROJECTION}),
//                                           GLCall("glLoadIdentity")));
//
// Queries answer fixed, plausible values: glGetString a 2.1 driver with all
// four extension groups; glGet{Integer,Float,Double,Boolean}v the entry of
// Answers for the parameter (identity matrices, an 800 x 600 viewport, ...),
// or a single 0; glGen*, glCreate* and glGenLists fresh names counting from 1;
// glCheckFramebufferStatusEXT complete; everything else 0.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/gl.h"

namespace vanu {

struct TGLCall {
  std::string Name;  // "glClear"
  // The arguments in order: numbers, enums and names as their values; a
  // pointer to data the recorder cannot size (pixels, vertex arrays, bitmaps)
  // as its address. Pointers the call writes through are left out.
  std::vector<double> Args;
  // What pointers to input numbers held, when the function fixes how many: a
  // matrix (16), a vector or colour ("3fv": 3), a light, material, fog or
  // texture parameter (by its name), names to delete (n). These pointers are
  // not in Args.
  std::vector<double> Values;
  // Strings the call read: a uniform name, the joined shader source.
  std::string Text;

  bool operator==(const TGLCall&) const = default;
};

TGLCall GLCall(std::string name, std::vector<double> args = {}, std::vector<double> values = {},
               std::string text = {});

// "glClear(16640)", "glLoadMatrixf([1 0 ...])", "glShaderSource(3, 1, \"...\")".
std::string DescribeGLCall(const TGLCall& call);
void PrintTo(const TGLCall& call, std::ostream* out);

class TGLRecorder {
 public:
  // Installs the recording table, remembering the one it replaces. One
  // recorder at a time.
  TGLRecorder();
  // Puts the previous table back.
  ~TGLRecorder();
  TGLRecorder(const TGLRecorder&) = delete;
  TGLRecorder& operator=(const TGLRecorder&) = delete;

  // The names of the calls in order.
  std::vector<std::string> Names() const;
  // The calls of one function, in order.
  std::vector<TGLCall> CallsTo(const std::string& name) const;

  std::vector<TGLCall> Calls;
  // What glGetIntegerv, glGetFloatv, glGetDoublev and glGetBooleanv write for
  // a parameter name; tests may change or add entries.
  std::map<GLenum, std::vector<double>> Answers;
  // The next name glGen*, glCreate* or glGenLists hands out.
  GLuint NextName = 1;

 private:
  TGLTable Previous;
};

}  // namespace vanu
