#include "render/shader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

bool Compiled(GLuint shader) {
  GLint status = GL_TRUE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
  return status != GL_FALSE;
}

// One of the characters operators are written with; a run of them counts
// as one operator.
bool IsOperatorChar(char c) { return c != 0 && std::strchr("+-*/%<>=!&|^?:~", c) != nullptr; }

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Past the comment starting at `p` ("//" or "/*"), or p itself when none does.
const char* SkipComment(const char* p) {
  if (p[0] != '/' || (p[1] != '/' && p[1] != '*')) return p;
  const char* end = p[1] == '/' ? std::strchr(p, '\n') : std::strstr(p + 2, "*/");
  if (!end) return p + std::strlen(p);
  return p[1] == '/' ? end : end + 2;
}

// Counts are kept below this, so sums and products of them never overflow;
// it is far beyond every bound.
constexpr int64_t Saturated = int64_t{1} << 40;
int64_t Plus(int64_t a, int64_t b) { return std::min(Saturated, a + b); }
int64_t Times(int64_t a, int64_t b) { return b != 0 && a > Saturated / b ? Saturated : std::min(Saturated, a * b); }

// What a stretch of text hands the compiler once its macros are expanded:
// operators and conditionals (the `?` of `?:`) and how deep brackets nest
// below where it stands.
struct TTextWeight {
  int64_t Operators = 0;
  int64_t Conditionals = 0;
  int64_t Depth = 0;
};

// A `#define`: each use adds the weight of its body where it stands. The
// arguments of one with parameters are expanded as many times as its body
// names its most used parameter, so what they hold counts that many times.
struct TMacro {
  TTextWeight Body;
  int64_t Repeats = 1;
  bool TakesArguments = false;
};

// The compiler sees text after its macros are expanded, so the scan counts
// each macro where it is used, as it expands: a short text that repeats a
// long macro is as long as what it expands to.
class TTextScan {
 public:
  using TMacros = std::unordered_map<std::string, TMacro>;  // by name
  explicit TTextScan(TMacros& macros) : Macros(macros) {}

  // Scans [p, end) and returns why it goes beyond the bounds, or empty.
  std::string Scan(const char* p, const char* end);

  // Over the whole stretch: every statement's operators and conditionals
  // together, and the deepest nesting.
  TTextWeight Total;

 private:
  const char* Define(const char* p, const char* end);
  std::string Use(const TMacro& macro);
  std::string Operator(const char* run, const char* end);
  std::string Open();
  void Count(int64_t operators, int64_t conditionals);
  // Why the statement so far, at `depth`, goes beyond the bounds, or empty.
  std::string Check(int64_t depth) const;

  TMacros& Macros;
  bool Directives = true;  // a macro's body holds none: its '#' is an operator of the macro
  std::vector<int64_t> Multipliers{1};  // how many times the text at each depth is expanded
  int64_t PendingRepeats = 1;           // for the bracket a macro with parameters opens next
  int64_t Operators = 0, Conditionals = 0;  // in the statement so far
};

// The end of a directive's line, past lines joined by a backslash.
const char* LineEnd(const char* p, const char* end) {
  while (p < end && *p != '\n') p += (*p == '\\' && p + 1 < end) ? 2 : 1;
  return p;
}

// Reads the parameters of "NAME(a, b) body" from `p` at its '(' and
// returns where the body starts.
const char* ReadParameters(const char* p, const char* lineEnd, std::vector<std::string_view>& parameters) {
  while (p < lineEnd && *p != ')') {
    ++p;
    while (p < lineEnd && !IsNameStart(*p) && *p != ')') ++p;
    const char* parameter = p;
    while (p < lineEnd && IsNameChar(*p)) ++p;
    if (p > parameter) parameters.emplace_back(parameter, p - parameter);
  }
  return p < lineEnd ? p + 1 : p;
}

// How many times the body [p, lineEnd) names its most named parameter (at
// least 1).
int64_t MostRepeated(const std::vector<std::string_view>& parameters, const char* p, const char* lineEnd) {
  std::vector<int64_t> uses(parameters.size(), 0);
  while (p < lineEnd) {
    if (!IsNameStart(*p)) {
      ++p;
      continue;
    }
    const char* word = p;
    while (p < lineEnd && IsNameChar(*p)) ++p;
    for (size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i] == std::string_view(word, p - word)) ++uses[i];
  }
  int64_t most = 1;
  for (int64_t n : uses) most = std::max(most, n);
  return most;
}

// Reads "#define NAME body" or "#define NAME(a, b) body" from just past
// "define"; returns the end of its line.
const char* TTextScan::Define(const char* p, const char* end) {
  const char* lineEnd = LineEnd(p, end);
  while (p < lineEnd && (*p == ' ' || *p == '\t')) ++p;
  const char* name = p;
  while (p < lineEnd && IsNameChar(*p)) ++p;
  if (p == name) return lineEnd;
  const std::string macroName(name, p);
  TMacro macro;
  if (p < lineEnd && *p == '(') {
    std::vector<std::string_view> parameters;
    p = ReadParameters(p, lineEnd, parameters);
    macro.TakesArguments = true;
    macro.Repeats = MostRepeated(parameters, p, lineEnd);
  }
  // A body that goes beyond a bound by itself stops its scan there, with
  // that count already past the bound: so it goes beyond it wherever used.
  TTextScan body(Macros);
  body.Directives = false;
  body.Scan(p, lineEnd);
  macro.Body = body.Total;
  Macros[macroName] = macro;
  return lineEnd;
}

void TTextScan::Count(int64_t operators, int64_t conditionals) {
  Operators = Plus(Operators, operators);
  Conditionals = Plus(Conditionals, conditionals);
  Total.Operators = Plus(Total.Operators, operators);
  Total.Conditionals = Plus(Total.Conditionals, conditionals);
}

std::string TTextScan::Check(int64_t depth) const {
  if (depth > MaxShaderBrackets)
    return "brackets nest more than " + std::to_string(MaxShaderBrackets) + " deep; the player compiles no deeper";
  if (Operators > MaxShaderOperators)
    return "one statement holds more than " + std::to_string(MaxShaderOperators) +
           " operators; the player compiles no longer chains (split it into several statements)";
  if (Conditionals > MaxShaderConditionals)
    return "one statement holds more than " + std::to_string(MaxShaderConditionals) +
           " conditional operators (?:); the player compiles no longer chains";
  return {};
}

std::string TTextScan::Use(const TMacro& macro) {
  const int64_t times = Multipliers.back();
  Count(Times(macro.Body.Operators, times), Times(macro.Body.Conditionals, times));
  const int64_t depth = Plus(static_cast<int64_t>(Multipliers.size()) - 1, macro.Body.Depth);
  Total.Depth = std::max(Total.Depth, depth);
  if (macro.TakesArguments) PendingRepeats = macro.Repeats;
  return Check(depth);
}

std::string TTextScan::Operator(const char* run, const char* end) {
  const int64_t times = Multipliers.back();
  Count(times, Times(std::count(run, end, '?'), times));
  return Check(0);
}

std::string TTextScan::Open() {
  Multipliers.push_back(Times(Multipliers.back(), PendingRepeats));
  PendingRepeats = 1;
  const int64_t depth = static_cast<int64_t>(Multipliers.size()) - 1;
  Total.Depth = std::max(Total.Depth, depth);
  return Check(depth);
}

std::string TTextScan::Scan(const char* p, const char* end) {
  bool lineStart = true;
  while (p < end) {
    const char* next = std::min(SkipComment(p), end);
    if (next != p) {
      p = next;
      continue;
    }
    const char c = *p;
    if (c == '#' && lineStart && Directives) {
      const char* word = p + 1;
      while (word < end && (*word == ' ' || *word == '\t')) ++word;
      p = std::strncmp(word, "define", 6) == 0 && !IsNameChar(word[6]) ? Define(word + 6, end) : LineEnd(word, end);
      continue;
    }
    const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (c == '\n') lineStart = true;
    if (!space) lineStart = false;
    // A macro name not followed by its arguments takes none.
    if (!space && c != '(') PendingRepeats = 1;
    std::string beyond;
    if (IsNameStart(c)) {
      const char* word = p;
      while (p < end && IsNameChar(*p)) ++p;
      const auto macro = Macros.find(std::string(word, p));
      if (macro != Macros.end()) beyond = Use(macro->second);
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      while (p < end && (IsNameChar(*p) || *p == '.')) ++p;  // 1.5e3, 0x1Fu: one number
    } else if (IsOperatorChar(c)) {
      const char* run = p++;
      while (p < end && IsOperatorChar(*p) && SkipComment(p) == p) ++p;
      beyond = Operator(run, p);
    } else {
      ++p;
      if (c == '(' || c == '[' || c == '{') beyond = Open();
      if ((c == ')' || c == ']' || c == '}') && Multipliers.size() > 1) Multipliers.pop_back();
      if (c == ';' || c == '{' || c == '}') Operators = Conditionals = 0;
    }
    if (!beyond.empty()) return beyond;
  }
  return {};
}

}  // namespace

std::string ShaderTextBeyondBounds(const char* source) {
  const size_t size = std::strlen(source);
  if (size > MaxShaderTextBytes)
    return "the text is " + std::to_string(size) + " bytes; the player compiles at most " +
           std::to_string(MaxShaderTextBytes) + " (128 KiB)";
  TTextScan::TMacros macros;
  TTextScan scan(macros);
  return scan.Scan(source, source + size);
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
