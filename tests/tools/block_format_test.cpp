// The block format is the order of each class's DeclareProperties: a value's
// place in the stream is its property's index. This test pins that order for
// every class the player reads, so that no change moves a property by
// accident.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tools/reference/reference.h"
#include "tools/tool_test_support.h"

namespace vanu {
namespace {

// One line a class: its id, its name, then each property's name and kind
// in index order.
std::string Layout() {
  test::RegisterToolTestClasses();
  std::ostringstream out;
  for (int id = 0; id < FirstTestClassId; ++id) {
    const TJComponentInfo* info = GetInfoById(id);
    if (!info) continue;
    out << id << " " << info->Name << ":";
    const TJPropertyList& props = ClassProperties(*info);
    for (int32_t i = 0; i < props.Count; ++i)
      out << " " << props.Get(i)->Name << "(" << PropertyKindInfo(props.Get(i)->Kind).Name << ")";
    out << "\n";
  }
  return out.str();
}

const char* const PinnedLayout = VANU_SOURCE_DIR "/tests/tools/block_format.txt";

TEST(BlockFormat, EveryClassKeepsItsPropertiesInTheirPlaces) {
  if (std::getenv("VANU_WRITE_LAYOUT")) test::WriteFile(PinnedLayout, Layout());
  EXPECT_TRUE(test::ReadTextFile(PinnedLayout) == Layout())
      << "The order of properties in DeclareProperties is the project block's format: inserting,\n"
         "removing, reordering or changing the kind of a property (also in a parent class) makes the\n"
         "player misread every block written before. Add new properties at the end of the class's\n"
         "list, and only to classes nothing derives from; then pin the new layout with\n"
         "  VANU_WRITE_LAYOUT=1 build/tests/test_tools --gtest_filter='BlockFormat.*'\n"
         "and say in the commit that blocks of the old layout are no longer read right.";
}

}  // namespace
}  // namespace vanu
