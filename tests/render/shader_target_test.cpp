// Shaders and render targets on the recording GL table: what a material
// with a shader or a target layer, a target's selection and the render pass
// ask of OpenGL, call by call.
#include <gmock/gmock.h>

#include <algorithm>
#include <iterator>

#include "app/app_init.h"
#include "app/application.h"
#include "models/live_models.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "runtime/game.h"
#include "tests/render/render_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAre;

// The colour call that each expected material change below starts with; the materials in these
// tests draw in white, so it comes before any program or texture call.
const TGLCall White = GLCall("glColor3fv", {}, {1, 1, 1});

class GpuTest : public RenderTest {
 protected:
  // Sizes that follow the window come from this 800 x 600 viewport, so a target with shift 1 is
  // made at 400 x 300. A largest texture of 4096 is the bound that TargetSizes clamps against.
  GpuTest() {
    InitApplication();
    App = New<TJApplication>(TClassId::Application);
    TheApplication = App;
    App->ViewportWidth = 800;
    App->ViewportHeight = 600;
    RenderState.MaxTextureSize = 4096;
  }
  // TheApplication is global; resetting it keeps a later test from reaching this test's
  // application.
  ~GpuTest() override { TheApplication = nullptr; }

  // With no vertex source only a fragment shader is made, and the vertices stay with the fixed
  // pipeline, as the first test expects.
  TShader* NewShader(const char* fragment, const char* vertex = nullptr) {
    auto* shader = New<TShader>(TClassId::Shader);
    shader->FragmentSource = fragment;
    shader->VertexSource = vertex;
    return shader;
  }
  // The variable joins the shader's Uniforms; Value is the constant it gives when no ValueRef
  // resolves.
  TShaderVariable* AddUniform(TShader* shader, const char* name, float value) {
    auto* variable = New<TShaderVariable>(TClassId::ShaderVariable, shader->Uniforms);
    variable->UniformName = name;
    variable->Value = value;
    return variable;
  }
  // Layers is the number of texture layers NewMaterial gives the material;
  // SamplersAreNamedByTextureUnit uses two to get the names tex1 and tex2.
  TMaterial* ShadedMaterial(TShader* shader, int32_t layers = 0) {
    TMaterial* material = NewMaterial(layers);
    material->Shader = shader;
    return material;
  }
  // A width or height of 0 means that side follows the viewport, shifted by WidthShift or
  // HeightShift.
  TRenderTarget* NewTarget(int32_t width = 0, int32_t height = 0) {
    auto* target = New<TRenderTarget>(TClassId::RenderTarget);
    target->FixedWidth = width;
    target->FixedHeight = height;
    return target;
  }
  // Selection goes through a SetRenderTarget executed at once; nullptr selects the window.
  void Select(TRenderTarget* target) {
    auto* select = New<TSetRenderTarget>(TClassId::SetRenderTarget);
    select->RenderTarget = target;
    select->Execute();
  }
  // Counts the calls of one name in a list taken by CallsOf, where Recorder.CallsTo gives only
  // what was recorded last.
  size_t Count(const std::vector<TGLCall>& calls, const std::string& name) {
    return std::count_if(calls.begin(), calls.end(), [&](const TGLCall& c) { return c.Name == name; });
  }

  TJApplication* App = nullptr;
};

// ---- Shaders ----------------------------------------------------------

TEST_F(GpuTest, AShaderIsLinkedOnFirstUseAndFollowsTheMaterial) {
  TMaterial* plain = NewMaterial();
  TShader* shader = NewShader("void main() { gl_FragColor = vec4(1.0); }");
  TMaterial* shaded = ShadedMaterial(shader);
  // Makes plain current first, so the next CallsOf records only the change to the shaded material.
  ApplyMaterial(nullptr, plain);
  // Only a fragment shader: the vertices stay with the fixed pipeline.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(plain, shaded); }),
            (std::vector<TGLCall>{White, GLCall("glCreateProgram"), GLCall("glCreateShader", {GL_FRAGMENT_SHADER}),
                                  GLCall("glShaderSource", {2, 1}, {}, shader->FragmentSource),
                                  GLCall("glCompileShader", {2}), GLCall("glAttachShader", {1, 2}),
                                  GLCall("glLinkProgram", {1}), GLCall("glGetShaderiv", {2, GL_COMPILE_STATUS}),
                                  GLCall("glGetProgramiv", {1, GL_LINK_STATUS}), GLCall("glUseProgram", {1}),
                                  GLCall("glUseProgram", {1})}));
  // Leaving the shaded material unbinds the program with 0.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(shaded, plain); }),
            (std::vector<TGLCall>{White, GLCall("glUseProgram", {0})}));
  // A second use binds program 1 again without compiling or linking: the link happens once until
  // the shader changes.
  EXPECT_EQ(CallsOf([&] { ApplyMaterial(plain, shaded); }),
            (std::vector<TGLCall>{White, GLCall("glUseProgram", {1})}));

  // A change links again from the current sources, deleting the old program.
  shader->VertexSource = "void main() { gl_Position = ftransform(); }";
  // Marks the shader changed, so its next use deletes the old objects and links again.
  Change(shader);
  // The shader must not be current for the next ApplyMaterial to count as a new use.
  ApplyMaterial(shaded, plain);
  const std::vector<TGLCall> relink = CallsOf([&] { ApplyMaterial(plain, shaded); });
  // Skips the White call at index 0. The old shader 2 and program 1 go before program 3 and vertex
  // shader 4 are made; the fragment shader then becomes 5.
  EXPECT_THAT(std::vector<TGLCall>(relink.begin() + 1, relink.begin() + 7),
              ElementsAre(GLCall("glDetachShader", {1, 2}), GLCall("glDeleteShader", {2}),
                          GLCall("glDeleteProgram", {1}), GLCall("glCreateProgram"),
                          GLCall("glCreateShader", {GL_VERTEX_SHADER}),
                          GLCall("glShaderSource", {4, 1}, {}, shader->VertexSource)));
  EXPECT_FALSE(shader->Changed);
  EXPECT_EQ(shader->VertexShader, 4u);
  EXPECT_EQ(shader->FragmentShader, 5u);

  // Destroying the shader deletes its current program, 3, as the last call.
  DestroyComponent(shader);
  EXPECT_EQ(Recorder.Calls.back(), GLCall("glDeleteProgram", {3}));
}

TEST_F(GpuTest, UniformsAreSetOncePerFrameUnlessOnEachUse) {
  // Each pass builds a new shader, so both settings start from a fresh link.
  for (uint8_t onEachUse : {0, 255}) {
    TShader* shader = NewShader("uniform float level; void main() { gl_FragColor = vec4(level); }");
    shader->SetUniformsOnEachUse = onEachUse;
    AddUniform(shader, "level", 0.5f);
    // The second variable follows a material's green through its reference.
    TMaterial* source = NewMaterial();
    source->Color.g = 0.75f;
    TShaderVariable* followed = AddUniform(shader, "green", 2);
    // Index 1 of Color is green; while this reference resolves, the constant 2 is not used.
    followed->ValueRef = {source, const_cast<TJProperty*>(PropertyNamed(source, "Color")), 1};
    TMaterial* a = ShadedMaterial(shader);
    TMaterial* b = ShadedMaterial(shader);
    TMaterial* plain = NewMaterial();
    ApplyMaterial(nullptr, plain);
    // Two uses of the shader in one frame, then one in the next.
    App->Time = 1;
    const std::vector<TGLCall> frame = CallsOf([&] {
      ApplyMaterial(plain, a);
      ApplyMaterial(a, plain);
      ApplyMaterial(plain, b);
      ApplyMaterial(b, plain);
    });
    // Materials a and b share the shader, so setting on each use sets both uniforms twice;
    // otherwise the first use sets them and the second sets nothing.
    const size_t uses = onEachUse ? 2 : 1;
    EXPECT_EQ(Recorder.CallsTo("glUniform1f").size(), 2 * uses) << int(onEachUse);
    // The second value is green read through the reference, 0.75, and not the constant 2.
    EXPECT_EQ(Recorder.CallsTo("glUniform1f")[1], GLCall("glUniform1f", {0, 0.75}));
    App->Time = 2;
    source->Color.g = 0.25f;
    // Time 2 is a new frame, so the first use sets both again and green now reads 0.25 from the
    // material.
    const std::vector<TGLCall> next = CallsOf([&] { ApplyMaterial(plain, a); });
    EXPECT_EQ(Recorder.CallsTo("glUniform1f"),
              (std::vector<TGLCall>{GLCall("glUniform1f", {0, 0.5}), GLCall("glUniform1f", {0, 0.25})}));
    // Locations are looked up after the link only.
    EXPECT_EQ(Count(frame, "glGetUniformLocation") + Count(next, "glGetUniformLocation"), 2u);
  }
}

TEST_F(GpuTest, AUniformReadsFloatsAndIntegersThroughItsReference) {
  TMaterial* material = NewMaterial();
  material->Color.g = 0.75f;
  // PassIndex is an integer property, read below as the float 3.
  App->PassIndex = 3;
  const auto ref = [](TJComponent* c, const char* name, int32_t index) {
    return TJPropertyRef{c, const_cast<TJProperty*>(PropertyNamed(c, name)), index};
  };
  const struct {
    TJPropertyRef Ref;
    float Expected;
  } cases[] = {
      {{}, 0.5f},                                // no reference: the constant
      {ref(material, "Color", 1), 0.75f},        // a float element
      {ref(App, "PassIndex", 0), 3.0f},          // an integer, converted
      {ref(material, "Light", 0), 0.5f},         // a byte holds no 32-bit element
      {ref(material, "Color", 4), 0.5f},         // past the colour
  };
  auto* variable = New<TShaderVariable>(TClassId::ShaderVariable);
  variable->Value = 0.5f;
  // One variable serves every case; only its reference changes, and Value stays 0.5 as the
  // fallback.
  for (const auto& c : cases) {
    variable->ValueRef = c.Ref;
    EXPECT_EQ(variable->CurrentValue(), c.Expected) << (c.Ref.Property ? c.Ref.Property->Name : "none");
  }
}

// A change in the middle of a frame gives a new program, which has none of
// the old one's locations or values: it is looked up and set at once.
TEST_F(GpuTest, ARelinkSetsTheUniformsEvenWhenTheFrameSetThemAlready) {
  TShader* shader = NewShader("uniform float level; void main() { gl_FragColor = vec4(level); }");
  AddUniform(shader, "level", 0.5f);
  TMaterial* shaded = ShadedMaterial(shader);
  TMaterial* plain = NewMaterial();
  App->Time = 1;
  // The first use links and sets level for frame time 1.
  ApplyMaterial(nullptr, shaded);
  ApplyMaterial(shaded, plain);
  Change(shader);
  // A change in the same frame links a new program, which needs its location looked up and its
  // value set at once, although the frame had set it before.
  const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(plain, shaded); });
  EXPECT_EQ(Count(calls, "glGetUniformLocation"), 1u);
  EXPECT_EQ(Count(calls, "glUniform1f"), 1u);
}

// The samplers are looked up by unit for the layers of the material current
// at link time: "tex1" for unit 0, "tex2" for unit 1.
TEST_F(GpuTest, SamplersAreNamedByTextureUnit) {
  // Two layers, while the shader declares only tex2: both unit names are still looked up.
  TMaterial* material = ShadedMaterial(NewShader("uniform sampler2D tex2; void main() {}"), 2);
  const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(nullptr, material); });
  std::vector<TGLCall> samplers;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(samplers), [](const TGLCall& c) {
    return c.Name == "glGetUniformLocation" || c.Name == "glUniform1i";
  });
  // The recorder answers location 0, so each glUniform1i sets location 0 to the unit: 0 for tex1,
  // 1 for tex2.
  EXPECT_THAT(samplers, ElementsAre(GLCall("glGetUniformLocation", {1}, {}, "tex1"), GLCall("glUniform1i", {0, 0}),
                                    GLCall("glGetUniformLocation", {1}, {}, "tex2"), GLCall("glUniform1i", {0, 1})));
}

// ---- Render targets ---------------------------------------------------

TEST_F(GpuTest, AFixedTargetIsMadeOnceAndSetsItsViewportAndRatio) {
  TRenderTarget* target = NewTarget(256, 256);
  target->ClearColor = {0.2f, 0.4f, 0.6f, 1};
  // The first selection makes texture 1 with mipmaps, depth renderbuffer 2 and framebuffer 3,
  // attaches both, sets a 256 x 256 viewport and clears. The clear colour keeps the target's RGB
  // but alpha 0, although 1 was given.
  EXPECT_EQ(CallsOf([&] { Select(target); }),
            (std::vector<TGLCall>{
                GLCall("glGenTextures", {1}), GLCall("glBindTexture", {GL_TEXTURE_2D, 1}),
                GLCall("glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR}),
                GLCall("glTexParameterf", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR}),
                GLCall("glTexParameteri", {GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1}),
                GLCall("glTexImage2D", {GL_TEXTURE_2D, 0, 4, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, 0}),
                GLCall("glBindTexture", {GL_TEXTURE_2D, 0}), GLCall("glGenRenderbuffersEXT", {1}),
                GLCall("glBindRenderbufferEXT", {GL_RENDERBUFFER_EXT, 2}),
                GLCall("glRenderbufferStorageEXT", {GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, 256, 256}),
                GLCall("glBindRenderbufferEXT", {GL_RENDERBUFFER_EXT, 0}), GLCall("glGenFramebuffersEXT", {1}),
                GLCall("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 3}),
                GLCall("glFramebufferTexture2DEXT", {GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, 1, 0}),
                GLCall("glFramebufferRenderbufferEXT",
                       {GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, 2}),
                GLCall("glViewport", {0, 0, 256, 256}), GLCall("glClearColor", {0.2f, 0.4f, 0.6f, 0}),
                GLCall("glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT})}));
  // 256 / 256 gives the ratio 1.
  EXPECT_EQ(App->ActualViewportRatio, 1.0f);
  EXPECT_EQ(RenderState.ActiveRenderTarget, target);
  // With ClearOnSelect off, a second selection of the made target only binds its framebuffer and
  // sets its viewport.
  target->ClearOnSelect = 0;
  EXPECT_EQ(CallsOf([&] { Select(target); }),
            (std::vector<TGLCall>{GLCall("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 3}),
                                  GLCall("glViewport", {0, 0, 256, 256})}));
}

// Sizes follow the viewport through the shifts, and whatever a project
// gives reaches the driver within 1 .. its largest texture.
TEST_F(GpuTest, TargetSizes) {
  struct Case {
    int32_t Fixed, Viewport;
    uint8_t Shift;
    int32_t Expected;
  };
  // Worked cases: 800 >> 1 is 400; a fixed 65536 is clamped to 4096; 800 >> 10 is 0 and becomes 1,
  // as do shifts of 31 and 255, a 0 viewport and a negative fixed size; a viewport of -8 gives the
  // largest size.
  const Case cases[] = {
      {256, 800, 3, 256}, {0, 800, 1, 400}, {0, 600, 1, 300},  {0, 600, 0, 600}, {65536, 800, 0, 4096},
      {0, 800, 10, 1},    {0, 800, 31, 1},  {0, 800, 255, 1},  {0, 0, 0, 1},     {-20, 800, 0, 1},
      {0, -8, 1, 4096},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderTargetSize(c.Fixed, c.Viewport, c.Shift, 4096), c.Expected)
        << c.Fixed << " " << c.Viewport << " >> " << int(c.Shift);

  TRenderTarget* half = NewTarget();
  half->WidthShift = 1;
  half->HeightShift = 1;
  // Both shifts of 1 halve 800 x 600 to 400 x 300.
  Select(half);
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D")[0].Args[3], 400);
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D")[0].Args[4], 300);
  EXPECT_EQ(App->ActualViewportRatio, 400.0f / 300.0f);
  // A new viewport size makes the objects again at the new size.
  App->ViewportWidth = 1024;
  // At the new width 1024 >> 1 = 512 the old texture, framebuffer and renderbuffer are deleted and
  // made again.
  const std::vector<TGLCall> resized = CallsOf([&] { Select(half); });
  EXPECT_EQ(Count(resized, "glDeleteTextures") + Count(resized, "glDeleteFramebuffersEXT") +
                Count(resized, "glDeleteRenderbuffersEXT"),
            3u);
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D")[0].Args[3], 512);
  // However large the driver's textures, a target stays within 4096.
  RenderState.MaxTextureSize = 16384;
  // The driver claims 16384, yet the largest int still becomes a 4096 x 4096 texture.
  TRenderTarget* huge = NewTarget(2147483647, 2147483647);
  CallsOf([&] { Select(huge); });
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D")[0].Args[3], 4096);
  EXPECT_EQ(Recorder.CallsTo("glTexImage2D")[0].Args[4], 4096);
}

// Text beyond what drivers' compilers take is refused with the reason;
// operators count per statement, comments only towards the size, macros as
// they expand.
TEST(ShaderText, StaysWithinTheBoundsDriversTake) {
  // Joins terms with op between them: repeated("x", " + ", 3) is "x + x + x", so sum(n) holds n -
  // 1 plus signs.
  auto repeated = [](const std::string& term, const std::string& op, int terms) {
    std::string text = term;
    for (int i = 1; i < terms; ++i) text += op + term;
    return text;
  };
  auto sum = [&](int terms) { return repeated("x", " + ", terms); };
  const std::string longChain =
      "one statement holds more than 4096 operators; the player compiles no longer chains (split it into several "
      "statements)";
  const std::string manyConditionals =
      "one statement holds more than 256 conditional operators (?:); the player compiles no longer chains";
  const std::string tooDeep = "brackets nest more than 128 deep; the player compiles no deeper";
  const struct {
    const char* What;
    std::string Text;
    // Each case expects its whole refusal message, the reason and what the player still compiles.
    std::string Beyond;  // empty: within the bounds
  } cases[] = {
      {"two statements of 4096 operators", "void main() { float x = " + sum(4096) + "; x = " + sum(4096) + "; }", ""},
      {"4097 operators", "void main() { float x = " + sum(4097) + "; }", longChain},
      {"chains in comments", "// " + sum(5000) + "\n/* " + sum(5000) + " */ void main() {}", ""},
      {"brackets 128 deep", "void main() { float x = " + std::string(127, '(') + "1.0" + std::string(127, ')') + "; }",
       ""},
      {"brackets 129 deep", "void main() { float x = " + std::string(128, '[') + "; }", tooDeep},
      {"256 conditionals", "void main() { y = " + repeated("x > y ? x", " : ", 256) + " : y; }", ""},
      {"257 conditionals", "void main() { y = " + repeated("x > y ? x", " : ", 257) + " : y; }", manyConditionals},
      {"a long macro used often", "#define A " + sum(1000) + "\nvoid main() { y = " + repeated("A", " + ", 5) + "; }",
       longChain},
      {"a long macro defined, used once", "#define A " + sum(1000) + "\nvoid main() { y = A; }", ""},
      {"macros that double each other",
       "#define A0 x\n#define A1 (A0 + A0)\n#define A2 (A1 + A1)\n#define A3 (A2 + A2)\n#define A4 (A3 + A3)\n"
       "#define A5 (A4 + A4)\n#define A6 (A5 + A5)\n#define A7 (A6 + A6)\n#define A8 (A7 + A7)\n"
       "#define A9 (A8 + A8)\n#define A10 (A9 + A9)\n#define A11 (A10 + A10)\n#define A12 (A11 + A11)\n"
       "#define A13 \\\n (A12 + A12)\nvoid main() { y = A13; }",
       longChain},
      {"a macro repeating its argument, nested",
       "#define D(a) (a + a)\nvoid main() { y = " + repeated("D(", "", 13) + "x" + std::string(13, ')') + "; }",
       longChain},
      {"a macro repeating its argument, once", "#define D(a) (a + a)\nvoid main() { y = D(D(x)); }", ""},
      {"the body's brackets", "#define B " + std::string(100, '(') + "x" + std::string(100, ')') +
                                  "\nvoid main() { y = ((((((((((((((((((((((((((((((B)))))))))))))))))))))))))))))); }",
       tooDeep},
  };
  for (const auto& c : cases) EXPECT_EQ(ShaderTextBeyondBounds(c.Text.c_str()), c.Beyond) << c.What;
  // "void main() {}" is 14 bytes, so the text is 131072 + 14 = 131086 bytes, past
  // MaxShaderTextBytes.
  const std::string large = "void main() {}" + std::string(MaxShaderTextBytes, ' ');
  EXPECT_EQ(ShaderTextBeyondBounds(large.c_str()),
            "the text is 131086 bytes; the player compiles at most 131072 (128 KiB)");
}

// A shader refused for its text never reaches the compiler, and is named
// once as one that does not compile.
TEST_F(GpuTest, AShaderBeyondTheBoundsIsReportedAndNotCompiled) {
  // 200 open brackets nest past 128, so the text is refused before compiling.
  static const std::string deep = std::string(200, '(') + ")";
  TShader* shader = NewShader(deep.c_str());
  testing::internal::CaptureStderr();
  const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(nullptr, ShadedMaterial(shader)); });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(calls, "glCompileShader"), 0u);
  // Two lines: the heading naming the shader, then the reason.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_THAT(err, testing::HasSubstr("the fragment shader does not compile:\nbrackets nest more than 128 "
                                      "deep; the player compiles no deeper\n"));
}

TEST_F(GpuTest, ReturningToTheWindowMakesMipmapsOnceAndKeepsTheUnitsTexture) {
  // With this mode the ratio follows the application's viewport size, whatever the window itself
  // is.
  App->AspectMode = 2;  // the window's ratio, whatever its size
  // Selecting the window while drawing goes there already does nothing.
  EXPECT_EQ(CallsOf([&] { Select(nullptr); }), std::vector<TGLCall>{});
  TRenderTarget* target = NewTarget(64, 64);
  Select(target);
  // The recorder reports texture 7 bound, so leaving the target must rebind 7 after making mipmaps
  // of the target's texture 1.
  Recorder.Answers[GL_TEXTURE_BINDING_2D] = {7};
  const std::vector<TGLCall> back = CallsOf([&] { Select(nullptr); });
  // No window here: the window's viewport is 0 x 0.
  EXPECT_THAT(std::vector<TGLCall>(back.begin(), back.begin() + 6),
              ElementsAre(GLCall("glGetIntegerv", {GL_TEXTURE_BINDING_2D}), GLCall("glBindTexture", {GL_TEXTURE_2D, 1}),
                          GLCall("glGenerateMipmapEXT", {GL_TEXTURE_2D}), GLCall("glBindTexture", {GL_TEXTURE_2D, 7}),
                          GLCall("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 0}), GLCall("glViewport", {0, 0, 0, 0})));
  // 800 / 600 as a float is 1.3333334.
  EXPECT_EQ(App->ActualViewportRatio, 1.3333334f);
  EXPECT_EQ(RenderState.ActiveRenderTarget, nullptr);
  // Straight from one target to another: no mipmaps for the first.
  Select(target);
  // Mipmaps are made only when drawing returns to the window, not when one target follows another.
  EXPECT_EQ(Count(CallsOf([&] { Select(NewTarget(32, 32)); }), "glGenerateMipmapEXT"), 0u);
}

TEST_F(GpuTest, ALayerShowsItsTargetsTextureOnceTheTargetWasDrawn) {
  TRenderTarget* target = NewTarget(64, 64);
  TMaterial* material = NewMaterial(1);
  static_cast<TMaterialTexture*>(material->Textures->Items[0])->RenderTarget = target;
  // Applying this one-layer material records texturing enabled as the tenth call and the bind as
  // the eleventh.
  const auto bound = [&] {
    const std::vector<TGLCall> calls = CallsOf([&] { ApplyMaterial(nullptr, material); });
    EXPECT_EQ(calls[9], GLCall("glEnable", {GL_TEXTURE_2D}));
    return calls[10];
  };
  // Before the target is ever selected its layer binds texture 0.
  EXPECT_EQ(bound(), GLCall("glBindTexture", {GL_TEXTURE_2D, 0}));
  Select(target);
  // Once selected, the target has a texture and the layer binds it.
  EXPECT_EQ(bound(), GLCall("glBindTexture", {GL_TEXTURE_2D, double(target->Texture)}));
  // Destroying the active target leaves drawing to the window.
  DestroyComponent(target);
  EXPECT_EQ(RenderState.ActiveRenderTarget, nullptr);
}

// Shows the render pass: started in the window it clears once and sets the viewport once, but
// started with a target active it does neither, leaving the target's own viewport and contents.
TEST_F(GpuTest, APassThatStartsInATargetNeitherSetsTheWindowViewportNorClears) {
  // The live models are begun before RenderStep and ended at the end of the test.
  BeginLiveModels();
  App->PassCount = 1;
  App->AspectMode = 2;
  RenderStep(*App);
  EXPECT_EQ(Recorder.CallsTo("glClear").size(), 1u);
  EXPECT_EQ(Recorder.CallsTo("glViewport").size(), 1u);
  Select(NewTarget(64, 64));
  // Clears the record so only the second pass is counted.
  Recorder.Calls.clear();
  RenderStep(*App);
  EXPECT_EQ(Recorder.CallsTo("glClear").size(), 0u);
  EXPECT_EQ(Recorder.CallsTo("glViewport").size(), 0u);
  EndLiveModels();
}

// ---- Without the entry points -----------------------------------------

TEST_F(GpuTest, WithoutTheEntryPointsShadersAndTargetsDoNothing) {
  // Without shaders, framebuffers and multitexturing, nothing below may call their entry points.
  gl.ShadersSupported = false;
  gl.FrameBuffersSupported = false;
  gl.MultiTextureSupported = false;
  TRenderTarget* target = NewTarget(64, 64);
  TMaterial* material = ShadedMaterial(NewShader("void main() {}"), 2);
  static_cast<TMaterialTexture*>(material->Textures->Items[0])->RenderTarget = target;
  const std::vector<TGLCall> calls = CallsOf([&] {
    Select(target);
    ApplyMaterial(nullptr, material);
    Select(nullptr);
  });
  // The target was never made active, so drawing still goes to the window and it has no texture.
  EXPECT_EQ(RenderState.ActiveRenderTarget, nullptr);
  EXPECT_EQ(target->Texture, 0u);
  // Any program, shader, extension or unit-switching call would mean an entry point that is absent
  // was reached.
  for (const TGLCall& call : calls) {
    EXPECT_FALSE(call.Name.find("Program") != std::string::npos || call.Name.find("Shader") != std::string::npos ||
                 call.Name.find("EXT") != std::string::npos || call.Name == "glActiveTexture")
        << DescribeGLCall(call);
  }
  // The layer that shows the target shows no texture.
  EXPECT_THAT(Recorder.CallsTo("glBindTexture"), ElementsAre(GLCall("glBindTexture", {GL_TEXTURE_2D, 0})));
}

}  // namespace
}  // namespace vanu::test
