#include "render/shader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/application.h"
#include "core/component_path.h"
#include "platform/watchdog.h"
#include "render/render_state.h"

namespace vanu {

namespace {

// The frame's time, which decides whether the uniforms were set in this
// frame already; 0 (never "already") without an application.
float FrameTime() { return TheApplication ? TheApplication->Time : 0.0f; }

// Prints what the driver says about a shader or program that failed, as
// "vanu: App.Content[3] (Shader): the fragment shader does not compile:"
// followed by the driver's log. Rare, so it may allocate.
void PrintLog(const TJComponent* shader, const char* what, const std::string& log) {
  std::fprintf(stderr, "vanu: %s: %s:\n%s\n", DescribeComponent(shader).c_str(), what,
               log.empty() ? "(the driver gives no log)" : log.c_str());
}

// The driver's log of a shader (`program` false) or a program.
std::string InfoLog(GLuint name, bool program) {
  GLint length = 0;
  if (program)
    gl.GetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
  else
    gl.GetShaderiv(name, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return {};
  std::string log(static_cast<size_t>(length), '\0');
  GLsizei written = 0;
  if (program)
    gl.GetProgramInfoLog(name, length, &written, log.data());
  else
    gl.GetShaderInfoLog(name, length, &written, log.data());
  log.resize(written > 0 && written < length ? static_cast<size_t>(written) : 0);
  while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
  return log;
}

// One of the characters operators are written with; a run of them counts
// as one operator.
bool IsOperatorChar(char c) { return c != 0 && std::strchr("+-*/%<>=!&|^?:~", c) != nullptr; }

// Past the comment starting at `p` ("//" or "/*"), or p itself when none does.
const char* SkipComment(const char* p) {
  if (p[0] != '/' || (p[1] != '/' && p[1] != '*')) return p;
  const char* end = p[1] == '/' ? std::strchr(p, '\n') : std::strstr(p + 2, "*/");
  if (!end) return p + std::strlen(p);
  return p[1] == '/' ? end : end + 2;
}

bool Compiled(GLuint shader) {
  GLint status = GL_TRUE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
  return status != GL_FALSE;
}

}  // namespace

std::string ShaderTextBeyondBounds(const char* source) {
  const size_t size = std::strlen(source);
  if (size > MaxShaderTextBytes)
    return "the text is " + std::to_string(size) + " bytes; the player compiles at most " +
           std::to_string(MaxShaderTextBytes) + " (1 MiB)";
  int32_t brackets = 0, operators = 0;
  for (const char* p = source; *p;) {
    const char* next = SkipComment(p);
    if (next != p) {
      p = next;
      continue;
    }
    const char c = *p++;
    if (IsOperatorChar(c)) {
      while (IsOperatorChar(*p) && SkipComment(p) == p) ++p;
      if (++operators > MaxShaderOperators)
        return "one statement holds more than " + std::to_string(MaxShaderOperators) +
               " operators; the player compiles no longer chains (split it into several statements)";
    } else if (c == '(' || c == '[' || c == '{') {
      if (++brackets > MaxShaderBrackets)
        return "brackets nest more than " + std::to_string(MaxShaderBrackets) + " deep; the player compiles no deeper";
    } else if (c == ')' || c == ']' || c == '}') {
      --brackets;
    }
    if (c == ';' || c == '{' || c == '}') operators = 0;
  }
  return {};
}

// ---- TShaderVariable --------------------------------------------------

void TShaderVariable::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "UniformName", OffsetOf(&UniformName), pkString);
  AddProperty(list, "Value", OffsetOf(&Value), pkFloat);
  AddProperty(list, "ValueRef", OffsetOf(&ValueRef), pkPropertyRef);
}

float TShaderVariable::CurrentValue() const {
  float number = Value;
  ReadPropertyRefNumber(ValueRef, number);
  return number;
}

// ---- TShader ----------------------------------------------------------

TShader::~TShader() { Release(); }

void TShader::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "VertexSource", OffsetOf(&VertexSource), pkString);
  AddProperty(list, "FragmentSource", OffsetOf(&FragmentSource), pkString);
  AddProperty(list, "Uniforms", OffsetOf(&Uniforms), pkComponentList).Holds<TShaderVariable>();
  AddProperty(list, "SetUniformsOnEachUse", OffsetOf(&SetUniformsOnEachUse), pkBoolean);
}

void TShader::Use() {
  const bool relinked = Program == 0 || Changed;
  if (relinked) Link();
  gl.UseProgram(Program);
  SetUniforms(relinked);
}

// A new program knows none of the old one's locations and holds no values
// yet, so after a link the uniforms are looked up and set whatever the
// frame's earlier uses did.
void TShader::SetUniforms(bool relinked) {
  if (Uniforms->Count == 0) return;
  const float now = FrameTime();
  if (!relinked && !SetUniformsOnEachUse && LastUniformTime != 0 && LastUniformTime == now) return;
  for (int32_t i = 0; i < Uniforms->Count; ++i) {
    auto* variable = dynamic_cast<TShaderVariable*>(Uniforms->Items[i]);
    if (!variable) continue;  // a block may hold any class here
    if (relinked)
      variable->Location = variable->UniformName ? gl.GetUniformLocation(Program, variable->UniformName) : -1;
    gl.Uniform1f(variable->Location, variable->CurrentValue());
  }
  LastUniformTime = now;
}

void TShader::Link() {
  // The driver's compiler tests no stop: a text it takes long over is
  // named if the game has to be ended, or by the stop answered after it.
  {
    const TRunningNote note("compiling " + DescribeComponent(this));
    Release();
    Program = gl.CreateProgram();
    TextRefused = false;
    VertexShader = CompileAndAttach(VertexSource, GL_VERTEX_SHADER);
    FragmentShader = CompileAndAttach(FragmentSource, GL_FRAGMENT_SHADER);
    gl.LinkProgram(Program);
  }
  if (InterruptRequested()) AnswerInterrupt(this);
  ReportFailures();
  gl.UseProgram(Program);
  BindSamplers();
  Changed = false;
}

GLuint TShader::CompileAndAttach(const char* source, GLenum type) {
  if (!source || !*source) return 0;
  const std::string beyond = ShaderTextBeyondBounds(source);
  if (!beyond.empty()) {
    PrintLog(this, type == GL_VERTEX_SHADER ? "the vertex shader does not compile" : "the fragment shader does not compile",
             beyond);
    TextRefused = true;
    return 0;
  }
  const GLuint shader = gl.CreateShader(type);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  gl.AttachShader(Program, shader);
  return shader;
}

// Once per link: a program that does not link draws whatever the driver
// makes of it, so the author learns why here rather than from the picture.
void TShader::ReportFailures() {
  // A driver without the queries draws as it can, unreported.
  if (!gl.GetShaderiv || !gl.GetProgramiv || !gl.GetShaderInfoLog || !gl.GetProgramInfoLog) return;
  bool shaderFailed = TextRefused;
  if (VertexShader && !Compiled(VertexShader)) {
    PrintLog(this, "the vertex shader does not compile", InfoLog(VertexShader, false));
    shaderFailed = true;
  }
  if (FragmentShader && !Compiled(FragmentShader)) {
    PrintLog(this, "the fragment shader does not compile", InfoLog(FragmentShader, false));
    shaderFailed = true;
  }
  GLint linked = GL_TRUE;
  gl.GetProgramiv(Program, GL_LINK_STATUS, &linked);
  // A shader that does not compile fails the link too; its own log says why.
  if (linked == GL_FALSE && !shaderFailed)
    PrintLog(this, "the program does not link", InfoLog(Program, true));
}

// Unit i samples through "tex" + ('1' + i), for as many units as the
// material current at link time has layers (within the driver's units).
void TShader::BindSamplers() {
  const TMaterial* material = RenderState.CurrentMaterial;
  if (!material) return;
  const int32_t units = RenderState.TextureUnits;
  char name[] = "tex1";
  for (int32_t i = 0; i < material->Textures->Count && (units <= 0 || i < units); ++i) {
    name[3] = static_cast<char>('1' + i);
    const GLint location = gl.GetUniformLocation(Program, name);
    if (location != -1) gl.Uniform1i(location, i);
  }
}

// The table may be gone already when the project is destroyed after
// OpenGL was unloaded; the names then die with the context.
void TShader::Release() {
  if (Program == 0) return;
  if (!gl.DeleteProgram) {
    Program = VertexShader = FragmentShader = 0;
    return;
  }
  for (GLuint* shader : {&VertexShader, &FragmentShader}) {
    if (*shader == 0) continue;
    gl.DetachShader(Program, *shader);
    gl.DeleteShader(*shader);
    *shader = 0;
  }
  gl.DeleteProgram(Program);
  Program = 0;
}

TShader* AsShader(TJComponent* c) { return dynamic_cast<TShader*>(c); }

}  // namespace vanu
