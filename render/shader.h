// Shaders: a GLSL program made of an optional vertex and an optional
// fragment shader given as source text, made current by the materials that
// name it (render/render_state.h). The program is linked on first use and
// again after the shader is marked changed; its float uniforms are set at
// most once per frame unless asked for on each use. Texture unit i is bound
// to the sampler uniform named "tex" and the character i places after '1':
// "tex1" for unit 0, "tex2" for unit 1, and so on. Nothing here runs
// without the shader entry points.
#pragma once

#include <cstdint>
#include <string>

#include "core/component.h"
#include "platform/gl.h"

namespace vanu {

// Shader text handed to the driver's compiler stays within these bounds.
// Drivers' compilers recurse once per operator of a chain, so a long chain
// overflows their stack and ends the process; nested conditionals, deep
// brackets and long texts hold the game for seconds while they compile. A
// shader beyond them is reported as not compiling (the reason in place of
// the driver's log) and left out of the program. Macros count as they
// expand. Measured on Mesa 22.3's llvmpipe (8 MiB of stack; CPU seconds to
// compile, link and draw once), where it crashes or takes over 5 s:
//   - one sum of 19,250 terms compiles, of 19,500 crashes; a product of
//     10,000 compiles, of 20,000 crashes; chains of unary minus, `=` or `?:`
//     stop at the parser's own limit (about 10,000) with an error;
//   - one chain of `?:` takes 0.1 s at 256 conditionals, 5 s at about 1,120
//     and 10 s at 1,365 (what 4,096 operators allow);
//   - brackets crash nothing up to the parser's limit (about 10,000 deep),
//     but sin(sin(...)) takes 0.7 s at 128 deep, 2.7 s at 256 and 5 s at
//     about 400;
//   - short statements take 1.1 s in 128 KiB, 3.7 s in 256 KiB, 5 s in
//     about 300 KiB and 57 s in 1 MiB; comments cost nothing;
//   - 4 KB of text summing 25 uses of a macro of 1,000 terms crashes it.
// Some text is slow far below every bound (loops with constant counts nested
// 16 deep take 1.4 s, each further level doubling that): the watchdog ends
// a game stuck there, naming the shader.
inline constexpr size_t MaxShaderTextBytes = size_t{128} << 10;
inline constexpr int32_t MaxShaderBrackets = 128;      // ( [ { open at once
inline constexpr int32_t MaxShaderOperators = 4096;    // in one statement
inline constexpr int32_t MaxShaderConditionals = 256;  // `?` in one statement

// Why `source` goes beyond those bounds, or empty when it stays within them.
// Comments count towards the size only.
std::string ShaderTextBeyondBounds(const char* source);

// One float uniform of a shader: the value read through ValueRef when it
// names a float or integer element (an integer converted), else Value.
class TShaderVariable : public TJComponent {
 public:
  const char* UniformName = nullptr;
  float Value = 0;
  TJPropertyRef ValueRef{};
  // Run-time: where the program keeps the uniform; -1 (ignored by OpenGL)
  // when the program has no active uniform of that name.
  int32_t Location = -1;

  void DeclareProperties(TJPropertyList& list) override;
  // The value the uniform gets now.
  float CurrentValue() const;
};

class TShader : public TJComponent {
 public:
  const char* VertexSource = nullptr;    // none or empty: no vertex shader
  const char* FragmentSource = nullptr;  // none or empty: no fragment shader
  TJComponentList* Uniforms = nullptr;   // TShaderVariables
  uint8_t SetUniformsOnEachUse = 0;      // boolean

  // Run-time OpenGL names, 0 while absent.
  GLuint Program = 0;
  GLuint VertexShader = 0;
  GLuint FragmentShader = 0;
  // The application's Time when the uniforms were last set; 0 for never.
  float LastUniformTime = 0;
  // The last link left a shader out for its text (ShaderTextBeyondBounds).
  bool TextRefused = false;

  ~TShader() override;
  void DeclareProperties(TJPropertyList& list) override;

  // Makes the program current, linking it first when there is none yet or
  // the shader was changed, then sets the uniforms when they are due. Only
  // with the shader entry points.
  void Use();

 private:
  void Link();
  void Release();
  GLuint CompileAndAttach(const char* source, GLenum type);
  void BindSamplers();
  void ReportFailures();
  void SetUniforms(bool relinked);
};

// `c` as a shader, or null when it is none (a reference may name anything).
TShader* AsShader(TJComponent* c);

}  // namespace vanu
