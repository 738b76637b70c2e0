/*
 * Records OpenGL calls into the installed recorder instead of reaching a driver. Macro-generated
 * stubs pass their arguments to Record, which sorts each one by type: numbers into Args, read
 * strings into Text, and read numeric arrays into Values when PointeeCount can size them. Query,
 * generator and lookup entries are answering stubs that also record, then fill outputs from
 * Answers or hand out names from the shared NextName counter. The constructor sets Active,
 * installs the table and only then loads extensions, so the extension lookup also lands on stubs;
 * the destructor puts the previous table back.
 */
#include "support/gl_recorder.h"

#include <cassert>
#include <cctype>
#include <cstring>
#include <sstream>
#include <type_traits>

namespace vanu {

namespace {

// Set by the constructor and cleared by the destructor; every stub appends to this recorder, so a
// stub called outside a recorder's life trips the assert in Record.
TGLRecorder* Active = nullptr;

// How many values a light, material, fog or texture parameter has.
int ParameterCount(GLenum parameter) {
  switch (parameter) {
    case GL_AMBIENT: case GL_DIFFUSE: case GL_SPECULAR: case GL_EMISSION: case GL_AMBIENT_AND_DIFFUSE:
    case GL_POSITION: case GL_LIGHT_MODEL_AMBIENT: case GL_FOG_COLOR: case GL_TEXTURE_ENV_COLOR:
    case GL_TEXTURE_BORDER_COLOR: case GL_OBJECT_PLANE: case GL_EYE_PLANE:
      return 4;
    case GL_SPOT_DIRECTION: case GL_COLOR_INDEXES:
      return 3;
    default:
      return 1;
  }
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// How many numbers the next input pointer of the call holds, from the function
// and the arguments before it; 0 when that is not known.
int PointeeCount(const TGLCall& call) {
  const std::string& name = call.Name;
  const size_t n = name.size();
  // PointeeCount is only consulted for pointer arguments, so glMatrixMode, which has none, is
  // unaffected by this match; glLoadMatrixf and glMultMatrixd read a 4 x 4 matrix.
  if (name.find("Matrix") != std::string::npos) return 16;
  if (StartsWith(name, "glDelete") || name == "glPrioritizeTextures" || name == "glAreTexturesResident")
    return static_cast<int>(call.Args[0]);
  // In glPixelMap*v(map, mapsize, values) the size is the second argument.
  if (StartsWith(name, "glPixelMap")) return static_cast<int>(call.Args[1]);
  if (name == "glClipPlane") return 4;
  // glRect*v takes two corner pointers of two numbers each.
  if (StartsWith(name, "glRect")) return 2;
  // Apart from the cases above, only names ending in v read arrays; glBitmap and glPolygonStipple
  // read bitmaps that cannot be sized here, so their pointers stay addresses.
  if (name[n - 1] != 'v' || name == "glBitmap" || name == "glPolygonStipple") return 0;
  // A digit before the type letter gives the count: in glVertex3fv, name[n - 3] is '3', so 3
  // values.
  if (std::isdigit(static_cast<unsigned char>(name[n - 3]))) return name[n - 3] - '0';
  // Otherwise the parameter name recorded just before decides: glLightfv(light, GL_POSITION, p)
  // gives 4; with no earlier arguments, 1.
  return call.Args.empty() ? 1 : ParameterCount(static_cast<GLenum>(call.Args.back()));
}

template <typename T>
void AddArg(TGLCall& call, T value) {
  using TPointee = std::remove_pointer_t<T>;
  // Numbers, enums and object names all become doubles in Args.
  if constexpr (std::is_arithmetic_v<T>) {
    call.Args.push_back(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, const GLchar*>) {
    // Strings the call reads are joined into Text; a null string adds nothing.
    call.Text += value ? value : "";
  } else if constexpr (std::is_const_v<TPointee> && std::is_arithmetic_v<std::remove_const_t<TPointee>>) {
    const int count = value ? PointeeCount(call) : 0;
    // A null pointer, or one whose size is unknown, is kept as its address, so a null shows in
    // Args as 0.
    if (count <= 0) call.Args.push_back(static_cast<double>(reinterpret_cast<uintptr_t>(value)));
    for (int i = 0; i < count; ++i) call.Values.push_back(static_cast<double>(value[i]));
  } else if constexpr (std::is_const_v<TPointee>) {
    // Const pointers to non-numbers, such as untyped pixel or vertex data, are recorded only as
    // addresses.
    call.Args.push_back(static_cast<double>(reinterpret_cast<uintptr_t>(value)));
  }
  // Pointers the call writes through tell nothing about what was asked.
}

template <typename... A>
TGLCall& Record(const char* name, A... args) {
  assert(Active && "a recording stub was called after its TGLRecorder ended");
  // The new call is returned so an answering stub can add to it, as AnswerShaderSource appends the
  // source text.
  TGLCall& call = Active->Calls.emplace_back();
  call.Name = name;
  (AddArg(call, args), ...);
  return call;
}

template <typename R>
R NoAnswer() {
  // Stubs with a result answer a value-initialised R: 0 for numbers and enums, null for pointers.
  if constexpr (!std::is_void_v<R>) return R{};
}

// params is the parenthesised parameter list and args the parenthesised argument names; the
// generic lambda is called with args right after its body, forwarding them to Record without
// naming their types.
#define VANU_GL_STUB(ret, name, params, args)           \
  ret Stub##name params {                               \
    [](auto... values) { Record("gl" #name, values...); } args; \
    return NoAnswer<ret>();                             \
  }
// The constructor installs the core stubs directly; extension stubs are reached only through the
// lookup.
VANU_GL_CORE_FUNCTIONS(VANU_GL_STUB)
VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_STUB)
#undef VANU_GL_STUB

// ---- Stubs that answer ------------------------------------------------------

const GLubyte* AnswerGetString(GLenum name) {
  Record("glGetString", name);
  // Names not listed answer an empty string rather than null.
  const char* text = "";
  switch (name) {
    case GL_VENDOR: text = "vanu"; break;
    case GL_RENDERER: text = "gl recorder"; break;
    case GL_VERSION: text = "2.1"; break;
    case GL_SHADING_LANGUAGE_VERSION: text = "1.20"; break;
    case GL_EXTENSIONS:
      text = "GL_ARB_multitexture GL_ARB_shader_objects GL_ARB_vertex_buffer_object GL_EXT_framebuffer_object";
      break;
  }
  return reinterpret_cast<const GLubyte*>(text);
}

template <typename T>
void WriteAnswer(GLenum parameter, T* out) {
  const auto found = Active->Answers.find(parameter);
  if (found == Active->Answers.end()) {
    // A parameter without an entry gets a single 0.
    out[0] = T{};
    return;
  }
  // The whole entry is written, so out must have room for it: GL_MODELVIEW_MATRIX writes 16
  // values.
  for (size_t i = 0; i < found->second.size(); ++i) out[i] = static_cast<T>(found->second[i]);
}

void AnswerGetIntegerv(GLenum parameter, GLint* out) {
  Record("glGetIntegerv", parameter);
  WriteAnswer(parameter, out);
}
void AnswerGetFloatv(GLenum parameter, GLfloat* out) {
  Record("glGetFloatv", parameter);
  WriteAnswer(parameter, out);
}
void AnswerGetDoublev(GLenum parameter, GLdouble* out) {
  Record("glGetDoublev", parameter);
  WriteAnswer(parameter, out);
}
void AnswerGetBooleanv(GLenum parameter, GLboolean* out) {
  Record("glGetBooleanv", parameter);
  WriteAnswer(parameter, out);
}

void HandOutNames(GLsizei n, GLuint* names) {
  // All generators share NextName: after glCreateShader took 1, glGenTextures(2) hands out 2 and
  // 3.
  for (GLsizei i = 0; i < n; ++i) names[i] = Active->NextName++;
}

void AnswerGenTextures(GLsizei n, GLuint* names) {
  Record("glGenTextures", n);
  HandOutNames(n, names);
}
void AnswerGenBuffersARB(GLsizei n, GLuint* names) {
  Record("glGenBuffersARB", n);
  HandOutNames(n, names);
}
void AnswerGenRenderbuffersEXT(GLsizei n, GLuint* names) {
  Record("glGenRenderbuffersEXT", n);
  HandOutNames(n, names);
}
void AnswerGenFramebuffersEXT(GLsizei n, GLuint* names) {
  Record("glGenFramebuffersEXT", n);
  HandOutNames(n, names);
}

GLuint AnswerGenLists(GLsizei range) {
  Record("glGenLists", range);
  const GLuint first = Active->NextName;
  // The whole range is reserved: glGenLists(3) with NextName 5 returns 5 and leaves 8.
  Active->NextName += static_cast<GLuint>(range);
  return first;
}

GLuint AnswerCreateShader(GLenum type) {
  Record("glCreateShader", type);
  return Active->NextName++;
}
GLuint AnswerCreateProgram() {
  Record("glCreateProgram");
  return Active->NextName++;
}

GLenum AnswerCheckFramebufferStatusEXT(GLenum target) {
  Record("glCheckFramebufferStatusEXT", target);
  // Always complete, so framebuffer setup goes on as if the driver accepted it.
  return GL_FRAMEBUFFER_COMPLETE_EXT;
}

void AnswerShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  TGLCall& call = Record("glShaderSource", shader, count);
  for (GLsizei i = 0; i < count; ++i) {
    // A negative or absent length means a null-terminated string; the pieces join into one Text
    // with nothing between them.
    if (lengths && lengths[i] >= 0)
      call.Text.append(strings[i], static_cast<size_t>(lengths[i]));
    else
      call.Text += strings[i];
  }
}

struct TNamedStub {
  const char* Name;
  void* Address;
};

// Extension stubs that answer come first: the lookup takes the first match.
const TNamedStub ExtensionStubs[] = {
    {"glShaderSource", reinterpret_cast<void*>(AnswerShaderSource)},
    {"glCreateShader", reinterpret_cast<void*>(AnswerCreateShader)},
    {"glCreateProgram", reinterpret_cast<void*>(AnswerCreateProgram)},
    {"glGenBuffersARB", reinterpret_cast<void*>(AnswerGenBuffersARB)},
    {"glGenRenderbuffersEXT", reinterpret_cast<void*>(AnswerGenRenderbuffersEXT)},
    {"glGenFramebuffersEXT", reinterpret_cast<void*>(AnswerGenFramebuffersEXT)},
    {"glCheckFramebufferStatusEXT", reinterpret_cast<void*>(AnswerCheckFramebufferStatusEXT)},
#define VANU_GL_NAMED_STUB(ret, name, params, args) {"gl" #name, reinterpret_cast<void*>(Stub##name)},
    VANU_GL_EXTENSION_FUNCTIONS(VANU_GL_NAMED_STUB)
#undef VANU_GL_NAMED_STUB
};

// The context lookup answers the extension stubs, so LoadGLExtensions run
// under a recorder finds every group.
void* AnswerGetProcAddress(const char* name) {
  // Exact-name linear search; any name not in the list gives null.
  for (const TNamedStub& stub : ExtensionStubs)
    if (std::strcmp(stub.Name, name) == 0) return stub.Address;
  return nullptr;
}

// The 4 x 4 identity reads the same row- or column-major.
std::vector<double> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

}  // namespace

TGLCall GLCall(std::string name, std::vector<double> args, std::vector<double> values, std::string text) {
  return TGLCall{std::move(name), std::move(args), std::move(values), std::move(text)};
}

std::string DescribeGLCall(const TGLCall& call) {
  std::ostringstream out;
  out << call.Name << '(';
  const char* separator = "";
  for (double arg : call.Args) {
    out << separator << arg;
    separator = ", ";
  }
  // Values follow Args as one bracketed, space-separated list, then Text in quotes: Args {3, 1}
  // with Text "x" prints glShaderSource(3, 1, "x").
  if (!call.Values.empty()) {
    out << separator << '[';
    for (size_t i = 0; i < call.Values.size(); ++i) out << (i ? " " : "") << call.Values[i];
    out << ']';
    separator = ", ";
  }
  if (!call.Text.empty()) out << separator << '"' << call.Text << '"';
  out << ')';
  return out.str();
}

// googletest finds PrintTo to show TGLCall values in failure messages.
void PrintTo(const TGLCall& call, std::ostream* out) { *out << DescribeGLCall(call); }

// Previous is copied from gl before anything is installed, so the destructor can restore it.
TGLRecorder::TGLRecorder() : Previous(gl) {
  assert(!Active && "only one TGLRecorder may be installed at a time");
  Active = this;
  // Only these parameters answer more than a single 0; tests may change them after construction.
  Answers = {
      {GL_VIEWPORT, {0, 0, 800, 600}},
      {GL_MAX_TEXTURE_SIZE, {4096}},
      {GL_MAX_TEXTURE_UNITS, {4}},
      {GL_MODELVIEW_MATRIX, Identity()},
      {GL_PROJECTION_MATRIX, Identity()},
      {GL_TEXTURE_MATRIX, Identity()},
      {GL_CURRENT_RASTER_POSITION, {0, 0, 0, 1}},
      {GL_CURRENT_COLOR, {1, 1, 1, 1}},
  };
  TGLTable table;
// Every core entry gets its recording stub first; the query and generator entries below then
// overwrite theirs with answering stubs.
#define VANU_GL_INSTALL(ret, name, params, args) table.name = Stub##name;
  VANU_GL_CORE_FUNCTIONS(VANU_GL_INSTALL)
#undef VANU_GL_INSTALL
  table.GetString = AnswerGetString;
  table.GetIntegerv = AnswerGetIntegerv;
  table.GetFloatv = AnswerGetFloatv;
  table.GetDoublev = AnswerGetDoublev;
  table.GetBooleanv = AnswerGetBooleanv;
  table.GenTextures = AnswerGenTextures;
  table.GenLists = AnswerGenLists;
  table.GetProcAddress = AnswerGetProcAddress;
  gl = table;
  // Runs only after gl holds the recording table, so the lookup goes through AnswerGetProcAddress.
  LoadGLExtensions();
}

TGLRecorder::~TGLRecorder() {
  // Calls made after this go to the restored table.
  gl = Previous;
  Active = nullptr;
}

std::vector<std::string> TGLRecorder::Names() const {
  std::vector<std::string> names;
  for (const TGLCall& call : Calls) names.push_back(call.Name);
  return names;
}

std::vector<TGLCall> TGLRecorder::CallsTo(const std::string& name) const {
  std::vector<TGLCall> calls;
  for (const TGLCall& call : Calls)
    if (call.Name == name) calls.push_back(call);
  return calls;
}

}  // namespace vanu
