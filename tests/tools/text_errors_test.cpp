// Every error in project text names the file, line and column and says what
// was expected.
#include <gtest/gtest.h>

#include "tools/text/project_builder.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

// One malformed input, the location its error must start with, and a fragment the message must
// contain.
struct TErrorCase {
  const char* Text;
  // Both counts start at 1: an empty text reports 1:1, and in "AllKinds: [1]" the '[' after the
  // ten characters "AllKinds: " is column 11.
  const char* Where;    // "line:column"
  // Only containment is checked, so a case can pin down a short fragment and leave the rest of the
  // message free.
  const char* Message;  // a part of what follows the location
};

// In "AllKinds: {Float: fast}" the value starts at column 19: eleven characters for "AllKinds: {",
// seven for "Float: ", then the value. The Blob case reports 'dir/missing.raw' because the file is
// read relative to the directory of "dir/test.yaml", the name the test below passes.
const TErrorCase ErrorCases[] = {
    // The shape of components.
    {"", "1:1", "expected a component: a map with one key, the class name"},
    {"[1, 2]", "1:1", "expected a component"},
    {"LogicalGroup: {}\nAllKinds: {}", "2:1",
     "expected a component: a map with one key, the class name; 'AllKinds' stands beside 'LogicalGroup' as a "
     "second key: indent the properties of LogicalGroup under it"},
    {"AllKinds:\n  List:\n    - LogicalGroup:\n        Name: A\n      Commands: []", "5:7",
     "'Commands' stands beside 'LogicalGroup' as a second key"},
    {"{1: 2, 3: 4}", "1:1", "expected a component"},
    {"Nothing: {}", "1:1", "unknown class 'Nothing'"},
    {"AllKinds: [1]", "1:11", "expected the properties of AllKinds as a map, got a sequence"},
    {"AllKinds:\n  List:\n    - 5", "3:7", "expected a component"},
    {"AllKinds:\n  List: [Bogus: {}]", "2:10", "unknown class 'Bogus'"},
    // Near misses name what was probably meant.
    {"LogicalGrop: {}", "1:1", "unknown class 'LogicalGrop' (did you mean 'LogicalGroup'?)"},
    {"logicalgroup: {}", "1:1", "unknown class 'logicalgroup' (did you mean 'LogicalGroup'?)"},
    {"AllKinds:\n  Flaot: 1", "2:3", "AllKinds has no property 'Flaot' (did you mean 'Float'?)"},
    {"AllKinds:\n  Name: Ship\n  Ref: Shp", "3:8", "AllKinds.Ref: no component is named 'Shp' (did you mean 'Ship'?)"},
    // Properties.
    {"AllKinds:\n  Colour: [0, 0, 0, 1]", "2:3", "AllKinds has no property 'Colour'"},
    {"AllKinds:\n  RunTime: 1", "2:3", "AllKinds.RunTime is a run-time value; a project cannot set it"},
    {"AllKinds:\n  Float: 1\n  Float: 2", "3:3", "AllKinds.Float is given twice (first at 2:3)"},
    {"AllKinds:\n  String: !Score", "2:11", "AllKinds.String: !Score is a YAML tag, which project text does not use"},
    // Values of the wrong shape or range.
    {"AllKinds: {Float: fast}", "1:19", "AllKinds.Float: expected a number, got 'fast'"},
    {"AllKinds: {Float: [1]}", "1:19", "AllKinds.Float: expected a number, got a sequence"},
    {"AllKinds:\n  Float:\n", "2:3", "AllKinds.Float: expected a number, got nothing"},
    {"AllKinds: {Float: 1e39}", "1:19", "expected a number"},
    {"AllKinds: {Scalar: 1.5}", "1:20", "AllKinds.Scalar: expected a number from 0 to 1"},
    // Rects, colours and vectors given too few or too many numbers say how many.
    {"AllKinds: {Color: [1, 0, 0]}", "1:19",
     "AllKinds.Color takes 4 numbers from 0 to 1 (red, green, blue, alpha); this gives 3"},
    {"AllKinds: {Vector: [1, 2]}", "1:20", "AllKinds.Vector takes 3 numbers (x, y, z); this gives 2"},
    {"AllKinds: {Rect: [1, 2, 3, 4, 5]}", "1:18", "AllKinds.Rect takes 4 numbers (Left, Top, Right, Bottom); this gives 5"},
    {"AllKinds: {Vector: []}", "1:20", "this gives 0"},
    {"AllKinds: {Color: [1, 0, -0.1, 1]}", "1:26", "got '-0.1'"},
    {"AllKinds: {Rect: [1, 2, x, 4]}", "1:25", "expected a sequence of 4 numbers [Left, Top, Right, Bottom]"},
    {"AllKinds: {Vector: {x: 1}}", "1:20", "expected a sequence of 3 numbers [x, y, z], got a map"},
    {"AllKinds: {Integer: 2147483648}", "1:21", "AllKinds.Integer: expected an integer"},
    {"AllKinds: {Integer: 1.5}", "1:21", "expected an integer"},
    {"AllKinds: {Byte: 256}", "1:18", "AllKinds.Byte: expected an integer from 0 to 255"},
    {"AllKinds: {Flag: yes}", "1:18", "expected true, false or an integer from 0 to 255"},
    {"AllKinds: {String: \"\"}", "1:20", "AllKinds.String: expected a non-empty string"},
    {"AllKinds: {String: [a]}", "1:20", "expected a non-empty string, got a sequence"},
    {"AllKinds: {Blob: \"not base64!\"}", "1:18", "expected base64 text, or {File: path}"},
    {"AllKinds: {Blob: {File: missing.raw}}", "1:25", "AllKinds.Blob: cannot read the file 'dir/missing.raw'"},
    {"AllKinds: {List: 3}", "1:18", "AllKinds.List: expected a sequence of components, got '3'"},
    {"AllKinds: {Inline: [LogicalGroup: {}]}", "1:20", "expected a component"},
    {"AllKinds: {Code: \"x = 1;\"}", "1:19", "AllKinds.Code: unknown name 'x'"},
    // Value names: the message lists the ones the property knows.
    {"Sound: {Osc1Waveform: Sine}", "1:23",
     "Sound.Osc1Waveform: unknown name 'Sine'; the names are Square (0), Saw (1), Noise (2), or give the number"},
    {"Sound: {Osc2Waveform: Noise}", "1:23", "the names are Square (0), Saw (1), or give the number"},
    {"Material: {Blend: alphablend}", "1:19", "Material.Blend: unknown name 'alphablend'"},
    {"Model: {CollisionShape: -1}", "1:25", "Model.CollisionShape: expected an integer from 0 to 255"},
    // Names and references.
    {"AllKinds: {Name: 1st}", "1:18", "expected a name of letters, digits and '_'"},
    {"AllKinds: {Name: a.b}", "1:18", "expected a name"},
    {"AllKinds:\n  Name: A\n  List:\n    - AllKinds: {Name: A}", "4:24",
     "the name 'A' is already taken by the component at 2:9"},
    {"AllKinds: {Ref: Ghost}", "1:17", "AllKinds.Ref: no component is named 'Ghost'"},
    {"AllKinds: {Ref: [A]}", "1:17", "expected the name of a component"},
    {"AllKinds: {Name: A, PropRef: Ghost.Float}", "1:30", "no component is named 'Ghost'"},
    {"AllKinds: {Name: A, PropRef: A}", "1:30", "expected a property reference Name.Property"},
    {"AllKinds: {Name: A, PropRef: A.Colour}", "1:30", "'A' is an AllKinds, which has no property 'Colour'"},
    {"AllKinds: {Name: A, PropRef: A.Vector.w}", "1:30", "A.Vector has the elements x, y, z, not 'w'"},
    {"AllKinds: {Name: A, PropRef: A.Float.x}", "1:30", "A.Float has no elements to choose from, not 'x'"},
    {"AllKinds:\n  RefId: 3\n  Inline:\n    AllKinds: {RefId: 3}", "4:23",
     "RefId 3 is already carried by the component at 2:10"},
    {"AllKinds: {RefId: -1}", "1:19", "AllKinds.RefId: expected a RefId of 0 or more"},
    // Components of a class the property cannot hold.
    {"Holder:\n  Name: H\n  Group: H", "3:10", "Holder.Group names 'H', a Holder; it must name a LogicalGroup"},
    {"Application:\n  Content:\n    - Material: {Name: Red}\n  OnRender:\n    - RenderMesh: {Mesh: Red}", "5:26",
     "RenderMesh.Mesh names 'Red', a Material; it must name a Mesh"},
    {"Application:\n  Content:\n    - Model: {Name: Ship}\n  OnBegin:\n    - SetAppState: {State: Ship}", "5:28",
     "SetAppState.State names 'Ship', a Model; it must name an AppState"},
    {"Application:\n  Content:\n    - Sound: {Name: Beep}\n    - Material: {Font: Beep}", "4:24",
     "Material.Font names 'Beep', a Sound; it must name a Font"},
    {"Holder:\n  Commands:\n    - AllKinds: {}", "3:7", "Holder.Commands holds Command components; AllKinds is not one"},
    {"Holder:\n  Inner: {EightStored: {}}", "2:10", "Holder.Inner holds LogicalGroup components"},
    // YAML itself.
    {"AllKinds: {Float: [1, 2}", "1:24", "illegal flow end"},
    {"AllKinds:\n  String: a: b", "2:12", "illegal map value"},
    // A tab in the indentation, a list dash's included, and lines out of line.
    {"AllKinds:\n\tFloat: 1", "2:1", "a tab indents this line; YAML indents with spaces only: replace the tab with spaces"},
    {"AllKinds:\n  List:\n\t- LogicalGroup: {}", "3:1", "a tab indents this line"},
    {"AllKinds:\n  List:\n    -\tLogicalGroup: {}", "3:6", "a tab indents this line"},
    {"AllKinds:\n  Float: 1\n   \tByte: 2", "3:4", "a tab indents this line"},
    {"AllKinds:\n  Float: 1\n\t\n  Byte: 2", "3:1", "a tab indents this line"},
    {"AllKinds:\n  Float: 1\n\t# about Byte\n  Byte: 2", "3:1", "a tab indents this line"},
    {"AllKinds:\n  Float: 1\n   Integer: 2", "3:4",
     "this line is indented differently from the lines of the same list or map above it"},
    {"AllKinds:\n  List:\n    - LogicalGroup: {}\n   - LogicalGroup: {}", "4:4", "indented differently"},
    {"AllKinds:\n  List:\n    - LogicalGroup:\n        Name: A\n       Commands: []", "5:8", "indented differently"},
    {"AllKinds:\n    Float: 1\n  Byte: 2", "3:3", "indented differently"},
    {"AllKinds:\n  List:\n    - Bogus: 1\n      - x", "4:7", "indented differently"},
    {"AllKinds:\n  Float: 1\n  - LogicalGroup: {}", "3:3", "puts a list entry \"- \" among the keys of a map"},
};

// Each case is built on its own, so one failing case does not hide the next.
TEST(TextErrors, NameFileLineColumnAndWhatWasExpected) {
  test::RegisterToolTestClasses();
  for (const TErrorCase& c : ErrorCases) {
    TBuiltProject project;
    std::string error;
    // Because the file name carries a directory, the Blob case shows that paths resolve against
    // it.
    EXPECT_FALSE(BuildProjectTree(c.Text, "dir/test.yaml", project, error)) << c.Text;
    // A failed build must leave the root null, so callers never receive a partial tree.
    EXPECT_EQ(project.Root, nullptr);
    // The trailing ": " is part of the prefix, so "1:1" cannot match an error that is really at
    // 1:10.
    const std::string where = std::string("dir/test.yaml:") + c.Where + ": ";
    // rfind with start position 0 matches only at the front, which makes it a starts-with test.
    EXPECT_EQ(error.rfind(where, 0), 0u) << "text:\n" << c.Text << "\nerror: " << error;
    // The text and the full error are printed on failure, because the case table has no names.
    EXPECT_NE(error.find(c.Message), std::string::npos) << "text:\n" << c.Text << "\nerror: " << error;
  }
}

// Tabs are text inside quoted and block values: only indentation refuses them.
TEST(TextErrors, TabsInsideValuesAreText) {
  // Tabs appear inside a literal block line and at the start of a continuation line inside a flow
  // sequence; both must pass, while the tab cases in the error table sit in block indentation.
  test::RegisterToolTestClasses();
  TBuiltProject project;
  std::string error;
  ASSERT_TRUE(BuildProjectTree("AllKinds:\n  String: |\n    a\n    \tb\n  List: [LogicalGroup: {},\n\tLogicalGroup: {}]\n",
                               "test.yaml", project, error))
      << error;
  // The tree built here must be destroyed by the test.
  DestroyComponent(project.Root);
}

// Holds<T> accepts the class itself and every class derived from it.
TEST(TextErrors, HeldClassesAcceptTheirSubclasses) {
  // Commands holds TCommand, yet LogicalGroup and LoggingCommand are both accepted in it. Group: G
  // names a component that appears later in the text, so names are resolved only after the whole
  // text is read.
  test::RegisterToolTestClasses();
  TBuiltProject project;
  std::string error;
  ASSERT_TRUE(BuildProjectTree(R"(
Holder:
  Group: G
  Commands: [LogicalGroup: {Name: G}, LoggingCommand: {}]
  Inner: {LogicalGroup: {}}
)", "test.yaml", project, error)) << error;
  DestroyComponent(project.Root);
}

}  // namespace
}  // namespace vanu
