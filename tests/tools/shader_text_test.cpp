// Shaders and render targets as project text: GLSL written as YAML block
// scalars reaches the block line for line and dumps as a block again, and
// every property of the four classes survives dump and build.
#include <gtest/gtest.h>

#include "app/application.h"
#include "core/writer.h"
#include "render/material.h"
#include "render/render_target.h"
#include "render/shader.h"
#include "support/test_components.h"
#include "tools/text/project_builder.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

using test::Bytes;

// The vertex source uses "|" and so keeps its final line break, while the fragment source uses
// "|-" and drops it; the fragment source also holds a quote, a '#', a blank line and a
// tab-indented line, which must all reach the block as written.
const char* const ProjectText = R"(
Application:
  Content:
    - RenderTarget:
        Name: Screen
        WidthShift: 1
        HeightShift: 2
        FixedWidth: 65536
        FixedHeight: 0
        ClearOnSelect: false
        ClearColor: [0.1, 0.2, 0.3, 1]
    - Shader:
        Name: Glow
        VertexSource: |
          void main() {
            gl_Position = ftransform();
          }
        FragmentSource: |-
          uniform float level;   // "quoted" # not a YAML comment
          uniform sampler2D tex1;

          void main() {
          	gl_FragColor = texture2D(tex1, gl_TexCoord[0].st) * level;
          }
        SetUniformsOnEachUse: true
        Uniforms:
          - ShaderVariable: {UniformName: level, Value: 0.5, ValueRef: Screen.ClearColor.g}
          - ShaderVariable: {UniformName: unused}
    - Material:
        Shader: Glow
        Textures:
          - MaterialTexture: {RenderTarget: Screen}
  OnRender:
    - SetRenderTarget: {RenderTarget: Screen}
    - SetRenderTarget: {}
)";

TEST(ShaderText, SourcesKeepTheirLinesAndEveryPropertyRoundTrips) {
  test::RegisterToolTestClasses();
  TBuiltProject project;
  std::string error;
  ASSERT_TRUE(BuildProjectTree(ProjectText, "test.yaml", project, error)) << error;
  auto* app = static_cast<TJApplication*>(project.Root);
  // Content index 1 is the Shader, because the RenderTarget is listed first and takes index 0.
  auto* shader = static_cast<TShader*>(app->Content->Get(1));
  // The block scalar's own indentation is stripped, but the two spaces inside the function body
  // stay.
  EXPECT_STREQ(shader->VertexSource, "void main() {\n  gl_Position = ftransform();\n}\n");
  EXPECT_STREQ(shader->FragmentSource,
               "uniform float level;   // \"quoted\" # not a YAML comment\nuniform sampler2D tex1;\n\n"
               "void main() {\n\tgl_FragColor = texture2D(tex1, gl_TexCoord[0].st) * level;\n}");
  auto* level = static_cast<TShaderVariable*>(shader->Uniforms->Get(0));
  EXPECT_STREQ(level->UniformName, "level");
  // Screen.ClearColor.g resolves to the RenderTarget at Content index 0 and to element index 1, g
  // coming second in red, green, blue, alpha.
  EXPECT_EQ(level->ValueRef.Component, app->Content->Get(0));
  EXPECT_EQ(level->ValueRef.Index, 1);
  // BuildProjectTree hands the test a live tree, so it is destroyed here before the block-level
  // checks.
  DestroyComponent(project.Root);

  // The text is built to bytes, dumped, and rebuilt; equal bytes show nothing is lost through the
  // dump.
  const Bytes block = test::BuildOrFail(ProjectText);
  const std::string dumped = test::DumpOrFail(block);
  EXPECT_EQ(test::BuildOrFail(dumped), block) << dumped;
  // Dumping the rebuilt block must give the dumped text exactly, so a second pass through dump and
  // build changes nothing.
  EXPECT_EQ(test::DumpOrFail(test::BuildOrFail(dumped)), dumped);
}

// Dumped multi-line text reads as a literal block where that gives the same
// bytes back, and as a quoted string where it would not.
TEST(ShaderText, MultiLineStringsDumpAsBlocksOnlyWhereTheyComeBackExactly) {
  test::RegisterToolTestClasses();
  // Each case pairs a string with whether the dumper is expected to choose a literal block for it;
  // the first case still qualifies despite its tab and trailing spaces.
  const struct {
    const char* Text;
    bool Literal;
  } cases[] = {
      {"void main() {\n\tgl_FragColor = vec4(1.0);  \n}\n", true},
      {"a\n\n  b\n", true},
      {"x\n", true},
      {"no final break\nhere", false},
      {"two final breaks\n\n", false},
      {"  indented first line\nx\n", false},
      {"\nleading break\n", false},
      {"blanks only\n   \nbelow\n", false},
      {"carriage\r\nreturn\n", false},
      {"caf\xc3\xa9\nnon-ASCII\n", false},
  };
  for (const auto& c : cases) {
    // A fresh TAllKinds holds only the string under test, so the dump shows a single String
    // property to look for.
    auto* holder = test::MakeAs<test::TAllKinds>(test::AllKindsId);
    holder->String = c.Text;
    const Bytes block = WriteProjectBlock(holder);
    // The component is destroyed before dumping, so the checks rest on the written bytes alone.
    DestroyComponent(holder);
    const std::string dumped = test::DumpOrFail(block);
    // The "String: |" marker is how the dump shows a literal block; a quoted string never contains
    // it.
    EXPECT_EQ(dumped.find("String: |") != std::string::npos, c.Literal) << dumped;
    EXPECT_EQ(test::BuildOrFail(dumped), block) << dumped;
  }
}

}  // namespace
}  // namespace vanu
