// Hostile content: producer lists, materials, shaders, meshes, render
// targets and particles that once crashed the player or vanu-tool, or ran
// away with time or memory. Each case runs the built tool as a process under
// a 3 GB address-space limit and must end by itself, in time, with its exit
// status and message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/run_process.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

const std::string Tool = VANU_BINARY_DIR "/vanu-tool";

// A 2048 x 2048 bitmap named Big whose producers are `producers`.
std::string BigBitmap(const std::string& producers) {
  return "Application:\n  Content:\n    - Bitmap: {Name: Big, Width: 7, Height: 7, Producers: [" + producers + "]}\n";
}

// `count` bitmaps of 2048 x 2048, each made by OnBegin.
std::string BigBitmapsAtStart(int count) {
  std::string content, refreshes;
  for (int i = 0; i < count; ++i) {
    const std::string name = "B" + std::to_string(i);
    content += "    - Bitmap: {Name: " + name + ", Width: 7, Height: 7, Producers: [BitmapRect: {}]}\n";
    refreshes += "    - RefreshContent: {Component: " + name + "}\n";
  }
  return "Application:\n  Content:\n" + content + "  OnBegin:\n" + refreshes;
}

// A game that draws a box of MeshBox `box` with `material` (flow-style
// components), `content` beside them.
std::string DrawnWith(const std::string& material, const std::string& content = "", const std::string& box = "{}") {
  return "Application:\n  Content:\n    - Mesh: {Name: Box, Producers: [MeshBox: " + box + "]}\n    - " + material +
         "\n" + content + "  OnRender:\n    - UseMaterial: {Material: Look}\n    - RenderMesh: {Mesh: Box}\n";
}

// `count` meshes at the vertex limit, all drawn.
std::string LargestMeshes(int count) {
  std::string content, draws;
  for (int i = 0; i < count; ++i) {
    const std::string name = "M" + std::to_string(i);
    content += "    - Mesh: {Name: " + name +
               ", Producers: [MeshBox: {PlaneOnly: true, SegmentsX: 2046, SegmentsY: 2046}]}\n";
    draws += "    - RenderMesh: {Mesh: " + name + "}\n";
  }
  return "Application:\n  Content:\n" + content + "  OnRender:\n" + draws;
}

// The material Look of `count` layers, each showing the bitmap Small.
std::string Layers(int count) {
  std::string layers = "Material: {Name: Look, Textures: [";
  for (int i = 0; i < count; ++i) layers += std::string(i ? ", " : "") + "MaterialTexture: {Bitmap: Small}";
  return layers + "]}";
}

// `term` + `term` ... (`terms` of them).
std::string Sum(const std::string& term, int terms) {
  std::string sum = term;
  for (int i = 1; i < terms; ++i) sum += " + " + term;
  return sum;
}

// A game drawn with a fragment shader whose text is `defines` (each ending in
// "\n"), then a main that sums `terms` terms `term`.
std::string LongSum(int terms, const std::string& term = "x", const std::string& defines = "") {
  return DrawnWith("Material: {Name: Look, Shader: Glow}",
                   "    - Shader: {Name: Glow, FragmentSource: \"" + defines +
                       "void main() { float x = 0.001; gl_FragColor = vec4(" + Sum(term, terms) + "); }\"}\n");
}

// `count` render targets as large as a project can ask, each drawn into.
std::string HugeTargets(int count) {
  std::string content, selects;
  for (int i = 0; i < count; ++i) {
    const std::string name = "T" + std::to_string(i);
    content += "    - RenderTarget: {Name: " + name + ", FixedWidth: 2147483647, FixedHeight: 2147483647}\n";
    selects += "    - SetRenderTarget: {RenderTarget: " + name + "}\n";
  }
  return "Application:\n  Content:\n" + content + "  OnRender:\n" + selects + "    - SetRenderTarget: {}\n";
}

// Spawns `count` models at start-up, each with its own particle system
// filled to its 10,000 particles in the first frame.
std::string ParticleClones(int count) {
  return "Application:\n  Content:\n"
         "    - Model:\n        Name: Spark\n        OnRender:\n"
         "          - RenderParticles: {EmissionRate: 1000000000, Lifetime: 100, ParticleWidth: 0.1, "
         "ParticleHeight: 0.1}\n"
         "  OnBegin:\n    - Repeat: {Count: " + std::to_string(count) + ", OnPass: [SpawnModel: {Model: Spark}]}\n";
}

struct TContentCase {
  const char* What;
  std::string Text;
  std::string Command;  // the vanu-tool command line, "in.yaml" standing for the project file
  int Status;
  const char* Message;  // in the output; empty: none expected
};

TEST(HostileContent, EndInTimeWithinMemory) {
  const std::string dir = test::MakeTempDir("hostile-content");
  const std::string budget = "content would hold more than 1 GiB in all";
  // The frame limit is off: on a loaded machine filling 1 GiB of bitmaps or
  // making two meshes at the vertex limit may take longer than a frame may,
  // and the budget is what these cases are about.
  const std::string big = "bitmap in.yaml Big -o big.png --max-frame-seconds 0";
  const std::string capture = "capture in.yaml --frames 3 --max-frame-seconds 0 -o shots";
  const TContentCase cases[] = {
      {"a Repeat pushing 300 bitmaps of 2048 x 2048",
       BigBitmap("Repeat: {Count: 300, OnPass: [BitmapRect: {IgnoreArgument: true}]}"), big, 1,
       "App.Content[0] (Bitmap): "},
      {"a 2048 x 2048 bitmap refreshing itself", BigBitmap("BitmapRect: {}, RefreshContent: {Component: Big}"), big, 1,
       "App.Content[0] (Bitmap): "},
      {"200 bitmaps of 2048 x 2048 made at start-up", BigBitmapsAtStart(200), capture, 1, "(Bitmap): "},
      {"six meshes at the vertex limit", LargestMeshes(6), capture, 1, "(Mesh): "},
      {"6,000 clones with a full particle system each", ParticleClones(6000), capture, 1, "(RenderParticles): "},
      {"a MeshBox of 2147483647 x 2147483647 segments",
       DrawnWith("Material: {Name: Look}", "", "{SegmentsX: 2147483647, SegmentsY: 2147483647}"), capture, 0,
       "MeshBox with SegmentsX 2147483647, SegmentsY 2147483647 makes no mesh"},
      {"a material of 64 layers", DrawnWith(Layers(64), "    - Bitmap: {Name: Small}\n"), capture, 0, ""},
      {"a sum of 30,000 terms in a shader", LongSum(30000), capture, 0,
       "the fragment shader does not compile:\none statement holds more than 4096 operators"},
      {"a sum of 25 macros of 1,000 terms each", LongSum(25, "A", "#define A " + Sum("x", 1000) + "\\n"), capture, 0,
       "the fragment shader does not compile:\none statement holds more than 4096 operators"},
      {"four render targets of 2147483647 x 2147483647 pixels", HugeTargets(4), capture, 0, ""},
  };
  for (const TContentCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::ofstream(dir + "/in.yaml") << c.Text;
    // ulimit -v counts KiB: 2,929,687 KiB is 3 GB.
    const test::TProcess run =
        test::RunProcess("cd " + dir + " && ulimit -v 2929687 && SDL_AUDIODRIVER=dummy timeout 60 " + Tool + " " + c.Command);
    EXPECT_EQ(run.Status, c.Status) << run.Output;
    if (*c.Message) {
      EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    }
    if (c.Status == 0) continue;
    // One message, and no picture claimed.
    EXPECT_NE(run.Output.find(budget), std::string::npos) << run.Output;
    EXPECT_EQ(run.Output.find("wrote big.png"), std::string::npos) << run.Output;
  }
}

}  // namespace
}  // namespace vanu
