// Text that builds but cannot work as written gets a warning with its line,
// once; the build goes on.
#include <gtest/gtest.h>

#include "tools/text/project_builder.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

// One project text and the exact warnings it must produce, in order; an empty list means it must
// build with none.
struct TWarningCase {
  std::string Text;
  std::vector<std::string> Warnings;
};

// Two categories of models with these shapes, checked against each other.
std::string Collide(const char* shapeA, const char* shapeB, const char* more = "") {
  return std::string("Application:\n  Content:\n") +
         "    - Model: {Category: 1, CollisionShape: " + shapeA + "}\n" +
         "    - Model: {Category: 2, CollisionShape: " + shapeB + "}\n" + more +
         "  OnBegin:\n    - DefineCollision: {CategoryA: 1, CategoryB: 2}\n";
}

const std::string NoTest =
    "game.yaml:6: warning: DefineCollision of categories 1 and 2 never finds a collision: their models' shapes "
    "(Rect2D against Circle2D) have no test between them; give both models' CollisionShape one family "
    "(Rect2D; Sphere3D and Box3D; RotatedRect2D and Circle2D)";

const TWarningCase WarningCases[] = {
    {"Application: {}", {}},
    // Animators advance in lists that run every frame, never in Content.
    {"Application:\n  Content:\n    - LogicalGroup: {}\n    - AnimatorSimple: {AutoStart: true}\n",
     {"game.yaml:4: warning: AnimatorSimple in the application's Content never runs: Content is updated once, "
      "at start-up; put it in an OnUpdate list (of the application, a state or a model)"}},
    {"Application:\n  OnUpdate:\n    - AnimatorGroup: {AutoStart: true}\n", {}},
    // A key's name in Keys is its letters.
    {"Application:\n  OnUpdate:\n    - KeyPress:\n        RefireDelay: 1\n        Keys: Space\n",
     {"game.yaml:5: warning: KeyPress.Keys 'Space' reacts to each of the keys S, P, A, C and E (each character is a key), "
      "not to the Space key: write \" \" for that"}},
    {"Application:\n  OnUpdate:\n    - KeyPress: {Keys: left}\n",
     {"game.yaml:3: warning: KeyPress.Keys 'left' reacts to each of the keys L, E, F and T (each character is a key), "
      "not to the Left key: write \"<\" for that"}},
    {"Application:\n  OnUpdate:\n    - KeyPress: {Keys: ESC}\n", {"game.yaml:3: warning: KeyPress.Keys 'ESC' "
                                                                 "reacts to each of the keys E, S and C (each "
                                                                 "character is a key), not to the Esc key: write "
                                                                 "\"\\e\" for that"}},
    {"Application:\n  OnUpdate:\n    - KeyPress: {Keys: \" <>\"}\n    - KeyPress: {Keys: WASD}\n"
     "    - KeyPress: {Keys: Spaces}\n",
     {}},
    // Collision checks between shapes without a test.
    {Collide("Rect2D", "Circle2D"), {NoTest}},
    {Collide("Sphere3D", "Box3D"), {}},
    {Collide("Rect2D", "Circle2D", "    - Model: {Category: 2, CollisionShape: Rect2D}\n"), {}},
    {Collide("Rect2D", "9"),
     {"game.yaml:6: warning: DefineCollision of categories 1 and 2 never finds a collision: their models' shapes "
      "(Rect2D against 9) have no test between them; give both models' CollisionShape one family "
      "(Rect2D; Sphere3D and Box3D; RotatedRect2D and Circle2D)"}},
    {"Application:\n  Content: [Model: {Category: 1}]\n  OnBegin:\n"
     "    - DefineCollision: {CategoryA: 1, CategoryB: 3}\n    - DefineCollision: {CategoryA: 1, CategoryB: 300}\n",
     {}},
    // Producers make content with or without a game; a list that only names
    // the content is no producer list.
    {"Application:\n  Content:\n    - Sound: {Name: S}\n    - Bitmap:\n        Producers:\n"
     "          - BitmapRect: {}\n          - Repeat: {Count: 2, OnPass: [PlaySound: {Sound: S}]}\n",
     {"game.yaml:7: warning: PlaySound in Bitmap.Producers acts on the running game while content is made: "
      "vanu-tool bitmap leaves it out; put it in an OnUpdate or event list"}},
    {"Application:\n  Content:\n    - Model: {Name: M}\n    - Mesh: {Producers: [MeshBox: {}]}\n"
     "  OnUpdate:\n    - RefreshContent: {Component: M}\n    - SpawnModel: {Model: M}\n",
     {}},
    // Several warnings in text order; an alias repeats text, not its warning.
    {"Application:\n  OnUpdate:\n    - &k {KeyPress: {Keys: Up}}\n    - *k\n    - *k\n  Content:\n"
     "    - AnimatorSimple: {}\n",
     {"game.yaml:3: warning: KeyPress.Keys 'Up' reacts to each of the keys U and P"
      " (each character is a key), not to the "
      "Up key: write \"^\" for that",
      "game.yaml:7: warning: AnimatorSimple in the application's Content never runs: Content is updated once, "
      "at start-up; put it in an OnUpdate list (of the application, a state or a model)"}},
};

// Each case builds in memory under the name game.yaml, which prefixes every warning.
TEST(BuildWarnings, NameTheLineOnceAndLetTheBuildGoOn) {
  // Registers the classes before any build, so every class the texts name is known.
  test::RegisterToolTestClasses();
  for (const TWarningCase& c : WarningCases) {
    TBuiltProject project;
    std::string error;
    // A warning never fails the build: BuildProjectTree must return true for every case, and error
    // shows why if it does not.
    ASSERT_TRUE(BuildProjectTree(c.Text, "game.yaml", project, error)) << c.Text << "\n" << error;
    // The vectors are compared whole, so the count, the order and each text matter; a repeated or
    // a missing warning fails the case.
    EXPECT_EQ(project.Warnings, c.Warnings) << c.Text;
    // The test owns the built tree and frees it before the next case builds another.
    DestroyComponent(project.Root);
  }
}

}  // namespace
}  // namespace vanu
