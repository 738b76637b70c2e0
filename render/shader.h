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
// Drivers' compilers recurse once per level of an expression, so a long
// chain of operators or deep brackets overflows their stack and ends the
// process; and a long text holds the game while it compiles. A shader
// beyond them is reported as not compiling (the reason in place of the
// driver's log) and left out of the program. Measured on Mesa's llvmpipe:
// one sum of 10,000 terms compiles, of 30,000 crashes.
inline constexpr size_t MaxShaderTextBytes = size_t{1} << 20;
inline constexpr int32_t MaxShaderBrackets = 256;      // ( [ { open at once
inline constexpr int32_t MaxShaderOperators = 4096;    // in one statement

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
