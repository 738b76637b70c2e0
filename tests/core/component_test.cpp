/*
 * Tests the core component layer: the growable pointer list TJArrayList, property setting that
 * marks the component and every ancestor as changed, destruction order, logical groups running
 * their commands, element addresses of properties, Clone redirecting references inside the copied
 * subtree, the class registry, and path descriptions of components. Components are made with
 * MakeAs, optionally into an owner's list. Destroying a component also destroys everything in its
 * lists, so each test destroys only the roots it created.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/array_list.h"
#include "core/command.h"
#include "core/component.h"
#include "core/component_path.h"
#include "core/registry.h"
#include "support/test_components.h"

namespace vanu {
namespace {

using test::AllKindsId;
using test::MakeAs;
using test::PropertyNamed;
using test::TAllKinds;

// Capacity is recorded only when it changes. The expected values show the growth deltas: +4 up to
// 12, then +16 until 76, then a quarter of the current capacity, giving 76 + 19 = 95 and 80 + 20 =
// 100.
TEST(ArrayList, CapacityGrowsByTheRule) {
  TJArrayList<int> list;
  std::vector<int32_t> capacities;
  int dummy = 0;
  for (int i = 0; i < 95; ++i) {
    list.Add(&dummy);
    if (capacities.empty() || capacities.back() != list.Capacity) capacities.push_back(list.Capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{4, 8, 12, 28, 44, 60, 76, 95}));
  EXPECT_EQ(GrownCapacity(80), 100);
}

// RemoveAt shifts the later items down, so a,b,c,d becomes a,c,d. SwapRemove(0) moves the last
// item into the gap, giving d,c, and Pop returns the last one.
TEST(ArrayList, RemovalKeepsOrderAndSwapRemoveMovesTheLast) {
  int a = 1, b = 2, c = 3, d = 4;
  TJArrayList<int> list;
  for (int* p : {&a, &b, &c, &d}) list.Add(p);
  list.RemoveAt(1);
  EXPECT_EQ(list.Count, 3);
  EXPECT_EQ(list.Get(0), &a);
  EXPECT_EQ(list.Get(1), &c);
  list.SwapRemove(0);
  EXPECT_EQ(list.Get(0), &d);
  EXPECT_EQ(list.Get(1), &c);
  EXPECT_EQ(list.IndexOf(&a), -1);
  EXPECT_EQ(list.Pop(), &c);
  EXPECT_EQ(list.Count, 1);
}

// New components start with their declared defaults. A zero TJPropertyValue sets Flag to 0, and
// the change flag spreads from the child through its owner list to the parent. Destroying the
// parent also takes the child.
TEST(Component, DefaultsAndChangeReachTheAncestors) {
  auto* parent = MakeAs<TAllKinds>(AllKindsId);
  auto* child = MakeAs<TAllKinds>(AllKindsId, parent->List);
  EXPECT_EQ(child->Flag, 255);
  EXPECT_EQ(child->Uncloned, 5);
  parent->Changed = child->Changed = parent->List->Changed = false;

  TJPropertyValue zero;
  SetProperty(child, PropertyNamed(child, "Flag"), zero);
  EXPECT_EQ(child->Flag, 0);
  EXPECT_TRUE(child->Changed);
  EXPECT_TRUE(parent->List->Changed);
  EXPECT_TRUE(parent->Changed);
  DestroyComponent(parent);
}

// Setting a list property keeps the same list object but still marks the component changed.
// Setting an inline property to the component it already holds leaves that component and its list
// intact.
TEST(Component, SetPropertyOnListsAndInlineComponents) {
  auto* c = MakeAs<TAllKinds>(AllKindsId);
  TJComponentList* before = c->List;
  c->Changed = false;
  TJPropertyValue v;
  SetProperty(c, PropertyNamed(c, "List"), v);
  EXPECT_EQ(c->List, before);
  EXPECT_TRUE(c->Changed);

  test::TLoggingCommand::Log.clear();
  auto* first = MakeAs<TAllKinds>(AllKindsId);
  auto* logger = MakeAs<test::TLoggingCommand>(test::LoggingCommandId, first->List);
  (void)logger;
  v.Component = first;
  const TJProperty* inlineProp = PropertyNamed(c, "Inline");
  SetProperty(c, inlineProp, v);
  SetProperty(c, inlineProp, v);  // the same component again: nothing destroyed
  EXPECT_EQ(c->Inline, first);
  EXPECT_EQ(first->List->Count, 1);
  v.Component = MakeAs<TAllKinds>(AllKindsId);
  SetProperty(c, inlineProp, v);  // a different one: the old is destroyed first
  EXPECT_EQ(c->Inline, v.Component);
  DestroyComponent(c);
}

// Removing a middle item keeps the others in order. Destroying the group then destroys the
// remaining items from last to first: 3, 2, 0.
TEST(Component, DestroyingLeavesTheListInOrderAndListsDieLastFirst) {
  auto* group = MakeAs<TLogicalGroup>(0);
  std::vector<test::TLoggingCommand*> items;
  for (int i = 0; i < 4; ++i) {
    items.push_back(MakeAs<test::TLoggingCommand>(test::LoggingCommandId, group->Commands));
    items.back()->Tag = i;
  }
  DestroyComponent(items[1]);
  ASSERT_EQ(group->Commands->Count, 3);
  EXPECT_EQ(group->Commands->Get(0), items[0]);
  EXPECT_EQ(group->Commands->Get(1), items[2]);
  EXPECT_EQ(group->Commands->Get(2), items[3]);
  test::TLoggingCommand::Log.clear();
  DestroyComponent(group);
  EXPECT_EQ(test::TLoggingCommand::Log, (std::vector<std::string>{"destroy 3", "destroy 2", "destroy 0"}));
}

// Execute descends into the nested group before reaching the later command. Update likewise
// reaches every logging command in list order.
TEST(Component, GroupExecutesCommandsAndUpdatesTheRest) {
  auto* group = MakeAs<TLogicalGroup>(0);
  auto* inner = MakeAs<TLogicalGroup>(0, group->Commands);
  MakeAs<test::TLoggingCommand>(test::LoggingCommandId, inner->Commands)->Tag = 1;
  MakeAs<test::TLoggingCommand>(test::LoggingCommandId, group->Commands)->Tag = 2;
  test::TLoggingCommand::Log.clear();
  group->Execute();
  EXPECT_EQ(test::TLoggingCommand::Log, (std::vector<std::string>{"execute 1", "execute 2"}));
  test::TLoggingCommand::Log.clear();
  group->Update();
  EXPECT_EQ(test::TLoggingCommand::Log, (std::vector<std::string>{"update 1", "update 2"}));
  DestroyComponent(group);
}

TEST(Component, PropertyAddressReachesSingleElements) {
  auto* c = MakeAs<TAllKinds>(AllKindsId);
  c->Color = {0.1f, 0.2f, 0.3f, 0.4f};
  const TJProperty* color = PropertyNamed(c, "Color");
  // An index selects one float of the four-component color, and an index of -1 gives the same
  // address as index 0.
  EXPECT_EQ(*static_cast<float*>(PropertyAddress(c, color, 3)), 0.4f);
  EXPECT_EQ(PropertyAddress(c, color, -1), PropertyAddress(c, color, 0));
  DestroyComponent(c);
}

// A model-like tree: root with a list holding a target and a user whose
// references point inside (target) and outside (shared) the subtree.
TEST(Clone, RedirectsInsideReferencesAndKeepsOutsideOnes) {
  // References into the cloned subtree (user to target) are redirected to the copies, and
  // references leaving it (target to shared) are kept. A PropRef keeps its property and index but
  // gets the copied component. Uncloned falls back to its default of 5, and the Blob gets its own
  // buffer. RefId ends at 0 on both originals and copies.
  auto* shared = MakeAs<TAllKinds>(AllKindsId);
  auto* root = MakeAs<TAllKinds>(AllKindsId);
  auto* target = MakeAs<TAllKinds>(AllKindsId, root->List);
  auto* user = MakeAs<TAllKinds>(AllKindsId, root->Code);
  user->Ref = target;
  user->PropRef = {target, const_cast<TJProperty*>(PropertyNamed(target, "Vector")), 2};
  target->Ref = shared;
  root->Uncloned = 77;
  root->String = "shared text";
  root->Blob = {3, static_cast<uint8_t*>(std::malloc(3))};
  std::memcpy(root->Blob.Data, "abc", 3);

  auto* copy = static_cast<TAllKinds*>(Clone(root));
  auto* copyTarget = static_cast<TAllKinds*>(copy->List->Get(0));
  auto* copyUser = static_cast<TAllKinds*>(copy->Code->Get(0));
  EXPECT_NE(copyTarget, target);
  EXPECT_EQ(copyUser->Ref, copyTarget);
  EXPECT_EQ(copyUser->PropRef.Component, copyTarget);
  EXPECT_EQ(copyUser->PropRef.Property, PropertyNamed(target, "Vector"));
  EXPECT_EQ(copyUser->PropRef.Index, 2);
  EXPECT_EQ(copyTarget->Ref, shared);
  EXPECT_EQ(copy->Uncloned, 5);  // not cloned: the default
  EXPECT_EQ(copy->String, root->String);
  ASSERT_NE(copy->Blob.Data, root->Blob.Data);
  EXPECT_EQ(std::memcmp(copy->Blob.Data, "abc", 3), 0);
  EXPECT_EQ(copyTarget->OwnerList, copy->List);
  for (TJComponent* c : {static_cast<TJComponent*>(root), static_cast<TJComponent*>(target),
                         static_cast<TJComponent*>(user), static_cast<TJComponent*>(copy),
                         static_cast<TJComponent*>(copyTarget), static_cast<TJComponent*>(copyUser)})
    EXPECT_EQ(c->RefId, 0);
  DestroyComponent(copy);
  DestroyComponent(root);
  DestroyComponent(shared);
}

TEST(Clone, AnOutsideComponentWithAStrayRefIdIsNotRedirected) {
  auto* outside = MakeAs<TAllKinds>(AllKindsId);
  // Redirection must not trust a nonzero RefId on a component outside the cloned tree.
  outside->RefId = 1;  // as game code writing property 0 could leave it
  auto* root = MakeAs<TAllKinds>(AllKindsId);
  root->Ref = outside;
  auto* copy = static_cast<TAllKinds*>(Clone(root));
  EXPECT_EQ(copy->Ref, outside);
  DestroyComponent(copy);
  DestroyComponent(root);
  DestroyComponent(outside);
}

// Bit 7 of a class id is ignored, so 0 and 128 find the same entry, while 98 and 127 find nothing.
// Both groups share one property list, which shows it is built once per class. A subclass is found
// by its own id, and its nine properties begin with RefId, each PropIndex matching its position.
TEST(Registry, HighBitIsIgnoredAndListsAreBuiltOnce) {
  test::RegisterTestComponents();
  EXPECT_EQ(GetInfoById(0), GetInfoById(128));
  EXPECT_STREQ(GetInfoById(0)->Name, "LogicalGroup");
  EXPECT_EQ(GetInfoById(98), nullptr);
  EXPECT_EQ(GetInfoById(127), nullptr);
  auto* a = MakeAs<TLogicalGroup>(0);
  auto* b = MakeAs<TLogicalGroup>(0);
  EXPECT_EQ(&GetProperties(a), &GetProperties(b));
  EXPECT_EQ(GetInfoByClass(a), GetInfoById(0));
  // A subclass does not match its parent's registration.
  auto* nine = test::Make(test::NineStoredId);
  EXPECT_EQ(GetInfoByClass(nine)->ClassId, test::NineStoredId);
  TJPropertyList& props = GetProperties(nine);
  EXPECT_STREQ(props.Get(0)->Name, "RefId");
  EXPECT_EQ(props.Count, 9);
  for (int32_t i = 0; i < props.Count; ++i) EXPECT_EQ(props.Get(i)->PropIndex, i);
  DestroyComponent(a);
  DestroyComponent(b);
  DestroyComponent(nine);
}

// A description is the root's class name followed by each list property and index, then the leaf's
// class in parentheses. The unused sibling at index 0 makes middle List[1]. ComponentPath also
// reports the root in top. Following the same steps in a clone reaches the matching copy, an empty
// path returns the start, and any step with an index out of range, an unknown property or a
// non-list property returns nullptr.
TEST(Component, DescribeNamesThePathFromTheRootAndTheClass) {
  auto* root = MakeAs<TAllKinds>(AllKindsId);
  MakeAs<TAllKinds>(AllKindsId, root->List);
  auto* middle = MakeAs<TAllKinds>(AllKindsId, root->List);
  auto* group = MakeAs<TLogicalGroup>(0, middle->List);
  auto* leaf = MakeAs<test::TLoggingCommand>(test::LoggingCommandId, group->Commands);
  EXPECT_EQ(DescribeComponent(leaf), "AllKinds.List[1].List[0].Commands[0] (LoggingCommand)");
  EXPECT_EQ(DescribeComponent(middle), "AllKinds.List[1] (AllKinds)");
  EXPECT_EQ(DescribeComponent(root), "AllKinds");
  EXPECT_EQ(DescribeComponent(nullptr), "(none)");

  // The same path leads to the same place in a copy of the tree, and
  // nowhere in a tree that lacks it.
  const TJComponent* top = nullptr;
  const std::vector<TPathStep> path = ComponentPath(leaf, top);
  EXPECT_EQ(top, root);
  TJComponent* copy = Clone(root);
  TJComponent* found = FollowComponentPath(copy, path);
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, leaf);
  EXPECT_EQ(DescribeComponent(found), DescribeComponent(leaf));
  EXPECT_EQ(FollowComponentPath(copy, {}), copy);
  for (TPathStep wrong : {TPathStep{nullptr, path[0].Property, 2}, TPathStep{nullptr, -1, 0},
                          TPathStep{nullptr, 999, 0}, TPathStep{nullptr, 0, 0}})  // 0: RefId, no list
    EXPECT_EQ(FollowComponentPath(copy, {wrong}), nullptr) << wrong.Property << " " << wrong.Index;
  DestroyComponent(copy);
  DestroyComponent(root);
}

}  // namespace
}  // namespace vanu
