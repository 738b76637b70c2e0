// The directions the docs give for turning the camera, a model and a render
// transform, and the order in which turns, scale and translation combine,
// checked on pictures. One small scene: a white cube at the origin, a red
// one 2 units along x and a smaller blue one 2 units along z (towards the
// camera), all three drawn by one model. Each case changes one setting; the test
// finds where one cube went against the plain picture and compares the move
// with what the docs say, in world units at the origin's depth. Each picture
// is also kept as a reference in tests/examples/directions/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "runtime/headless.h"
#include "support/picture_compare.h"
#include "support/run_process.h"

namespace vanu {
namespace {

enum class TCube { White, Red, Blue };

struct TCase {
  const char* Name;         // tests/examples/directions/<Name>.png
  const char* Camera;       // CameraPosition and CameraRotation lines
  const char* Model;        // the model's Rotation line, or ""
  const char* Transform;    // a RenderTransform before the cubes, or ""
  TCube Watched;            // the cube whose move is checked
  double MoveX, MoveY;      // its expected move on the picture, world units (up is +y)
};

const char* const PlainCamera = "  CameraPosition: [0, 0, 10]\n";

// Turns of 0.05 (18 degrees) unless said otherwise; the moves are worked out
// with the camera 10 units away (a cube at z = 2 is 8 units away, so its move
// shows 10/8 larger).
const TCase Cases[] = {
    {"plain", PlainCamera, "", "", TCube::Red, 0, 0},
    // Camera: positive x looks down, so the scene rises by 10·tan 18°.
    {"camera_x", "  CameraPosition: [0, 0, 10]\n  CameraRotation: [0.05, 0, 0]\n", "", "", TCube::White, 0, 3.25},
    // Positive y turns right: the scene moves left.
    {"camera_y", "  CameraPosition: [0, 0, 10]\n  CameraRotation: [0, 0.05, 0]\n", "", "", TCube::White, -3.25, 0},
    // Positive z rolls clockwise: the scene turns anticlockwise on the picture.
    {"camera_z", "  CameraPosition: [0, 0, 10]\n  CameraRotation: [0, 0, 0.05]\n", "", "", TCube::Red, -0.1, 0.62},
    // y first, then x about the camera's own sideways axis: from 10 units
    // along -x, turned right a quarter turn to face the origin, looking down
    // raises the white cube. Were x applied about the world's x axis, the
    // cube would stay in the middle.
    {"camera_order", "  CameraPosition: [-10, 0, 0]\n  CameraRotation: [0.05, 0.25, 0]\n", "", "", TCube::White, 0,
     3.25},
    // Model: positive x tips the top towards the camera, so the front (blue) goes down.
    {"model_x", PlainCamera, "Rotation: [0.05, 0, 0]", "", TCube::Blue, 0, -0.76},
    // Positive y turns the front to the right.
    {"model_y", PlainCamera, "Rotation: [0, 0.05, 0]", "", TCube::Blue, 0.76, 0},
    // Positive z turns anticlockwise as seen from the camera.
    {"model_z", PlainCamera, "Rotation: [0, 0, 0.05]", "", TCube::Red, -0.1, 0.62},
    // z, then y, then x about the fixed axes: x along y becomes -z, then
    // that becomes +y. In the other order the red cube would end behind the white.
    {"model_order", PlainCamera, "Rotation: [0.25, 0.25, 0]", "", TCube::Red, -2, 2},
    // A render transform turns as a model does.
    {"transform_z", PlainCamera, "", "{Rotate: [0, 0, 0.05]}", TCube::Red, -0.1, 0.62},
    // Scale, then rotate, then translate: the translation is neither turned
    // nor scaled, so the white cube rises by exactly 1.5.
    {"transform_order", PlainCamera, "", "{Translate: [0, 1.5, 0], Rotate: [0, 0, 0.25], Scale: [1.5, 1.5, 1.5]}",
     TCube::White, 0, 1.5},
};

void PrintTo(const TCase& c, std::ostream* out) { *out << c.Name; }

std::string Scene(const TCase& c) {
  std::string text = std::string("Application:\n  WindowWidth: 200\n  WindowHeight: 150\n  ClearColor: [0, 0, 0, 1]\n") +
                     c.Camera +
                     "  Content:\n"
                     "    - Mesh: {Name: Cube, Producers: [MeshBox: {Scale: [0.5, 0.5, 0.5]}]}\n"
                     "    - Material: {Name: White, Light: false, Color: [1, 1, 1, 1]}\n"
                     "    - Material: {Name: Red, Light: false, Color: [1, 0, 0, 1]}\n"
                     "    - Material: {Name: Blue, Light: false, Color: [0, 0, 1, 1]}\n"
                     "    - Model:\n"
                     "        Name: Cubes\n";
  if (*c.Model) text += std::string("        ") + c.Model + "\n";
  text += "        OnRender:\n";
  if (*c.Transform) text += std::string("          - RenderTransform: ") + c.Transform + "\n";
  text +=
      "          - UseMaterial: {Material: White}\n"
      "          - RenderMesh: {Mesh: Cube}\n"
      "          - UseMaterial: {Material: Red}\n"
      "          - RenderTransformGroup: {Translate: [2, 0, 0], Children: [RenderMesh: {Mesh: Cube}]}\n"
      "          - UseMaterial: {Material: Blue}\n"
      "          - RenderTransformGroup: {Translate: [0, 0, 2], Scale: [0.5, 0.5, 0.5], Children: [RenderMesh: {Mesh: Cube}]}\n"
      "  OnBegin: [SpawnModel: {Model: Cubes}]\n";
  return text;
}

bool IsCube(const uint8_t* p, TCube cube) {
  switch (cube) {
    case TCube::White: return p[0] > 200 && p[1] > 200 && p[2] > 200;
    case TCube::Red: return p[0] > 200 && p[1] < 60 && p[2] < 60;
    case TCube::Blue: return p[0] < 60 && p[1] < 60 && p[2] > 200;
  }
  return false;
}

struct TSpot {
  double X = 0, Y = 0;  // the middle of the cube's pixels; Y up
  int Pixels = 0;
};

// The middle of the box around the cube's pixels: a nearer cube that hides
// part of it leaves its outer edges, and so the middle, where they were.
TSpot Find(const std::vector<uint8_t>& rgba, int32_t width, int32_t height, TCube cube) {
  int32_t left = width, right = -1, top = height, bottom = -1;
  TSpot spot;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (IsCube(&rgba[4 * size_t(y * width + x)], cube)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++spot.Pixels;
      }
  spot.X = (left + right) / 2.0;
  spot.Y = -(top + bottom) / 2.0;
  return spot;
}

struct TPicture {
  std::vector<uint8_t> Rgba;
  int32_t Width = 0, Height = 0;
};

TPicture Capture(const TCase& c) {
  const std::string dir = testing::TempDir() + "vanu-directions-" + c.Name + "-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  const std::string project = dir + "/scene.yaml";
  std::ofstream(project) << Scene(c);
  // No frame limit: on a loaded machine the game's start (the driver's
  // context and its first compiles) can take longer than the default 10 s
  // of real time, which is not what this test is about.
  const test::TProcess capture = test::RunWindowedProcess(std::string(VANU_BINARY_DIR) + "/vanu-tool capture " +
                                                          project + " --frames 1 --max-frame-seconds 0 -o " + dir);
  EXPECT_EQ(capture.Status, 0) << capture.Output;
  TPicture picture;
  picture.Rgba = test::ReadPngFile(HeadlessFramePath(dir, 0), picture.Width, picture.Height);
  std::filesystem::remove_all(dir);
  return picture;
}

class Direction : public testing::TestWithParam<TCase> {};

TEST_P(Direction, MovesTheWayTheDocsSay) {
  const TCase& c = GetParam();
  static const TPicture plain = Capture(Cases[0]);
  const TPicture turned = Capture(c);
  ASSERT_FALSE(plain.Rgba.empty());
  ASSERT_FALSE(turned.Rgba.empty());
  // The red cube's centre stands 2 units right of the white one's: the scale.
  const TSpot white = Find(plain.Rgba, plain.Width, plain.Height, TCube::White);
  const TSpot red = Find(plain.Rgba, plain.Width, plain.Height, TCube::Red);
  ASSERT_GT(red.X - white.X, 10);
  const double pixelsPerUnit = (red.X - white.X) / 2;
  const TSpot before = Find(plain.Rgba, plain.Width, plain.Height, c.Watched);
  const TSpot after = Find(turned.Rgba, turned.Width, turned.Height, c.Watched);
  ASSERT_GT(after.Pixels, 20) << "the cube shows";
  const double moveX = (after.X - before.X) / pixelsPerUnit, moveY = (after.Y - before.Y) / pixelsPerUnit;
  // Within a tenth of the expected move, and at most 0.15 units off for the small ones.
  const double allowed = std::max(0.15, 0.1 * std::hypot(c.MoveX, c.MoveY));
  EXPECT_LT(std::hypot(moveX - c.MoveX, moveY - c.MoveY), allowed)
      << "moved by (" << moveX << ", " << moveY << "), expected (" << c.MoveX << ", " << c.MoveY << ")";
  EXPECT_EQ(test::ComparePicture(std::string(VANU_SOURCE_DIR) + "/tests/examples/directions/" + c.Name + ".png",
                                 std::string("direction_") + c.Name, turned.Width, turned.Height, turned.Rgba, 3),
            "");
}

INSTANTIATE_TEST_SUITE_P(Cases, Direction, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vanu
