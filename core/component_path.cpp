/*
 * Builds, follows and prints paths through the component tree. ComponentPath climbs from a
 * component through each owning list to that list's owner, recording at each level the list's
 * property index and the child's position, then reverses the steps so they read from the top down.
 * FollowComponentPath replays those indices from another root, and DescribeComponent turns them
 * into text with descriptor names.
 */
#include "core/component_path.h"

#include <algorithm>

#include "core/component.h"
#include "core/registry.h"

namespace vanu {

namespace {

// Falls back to the registry when construction has not set Info yet; an unregistered class prints
// as "?".
const char* ClassName(const TJComponent* c) {
  const TJComponentInfo* info = c->Info ? c->Info : GetInfoByClass(c);
  return info ? info->Name : "?";
}

TJComponentList* ListOf(TJComponent* owner, const TJProperty* p) {
  return p->Kind == pkComponentList ? *static_cast<TJComponentList**>(PropertyAddress(owner, p)) : nullptr;
}

// The property of `owner` that holds `list`, and the index of `c` in it.
TPathStep Step(TJComponent* owner, const TJComponentList* list, const TJComponent* c) {
  TPathStep step;
  step.Owner = owner;
  TJPropertyList& props = GetProperties(owner);
  for (int32_t i = 0; i < props.Count; ++i)
    if (ListOf(owner, props.Get(i)) == list) step.Property = i;
  for (int32_t i = 0; i < list->Count; ++i)
    if (list->Items[i] == c) step.Index = i;
  return step;
}

}  // namespace

std::vector<TPathStep> ComponentPath(const TJComponent* c, const TJComponent*& top) {
  std::vector<TPathStep> path;
  top = c;
  // Stops at a component held by no list, or by a list with no owner, such as an instruction list.
  while (top->OwnerList && top->OwnerList->OwnerComponent) {
    path.push_back(Step(top->OwnerList->OwnerComponent, top->OwnerList, top));
    top = top->OwnerList->OwnerComponent;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

TJComponent* FollowComponentPath(TJComponent* root, const std::vector<TPathStep>& path) {
  TJComponent* c = root;
  for (const TPathStep& step : path) {
    TJPropertyList& props = GetProperties(c);
    // Bounds are checked because the path may come from another tree; only component-list
    // properties are followed, so a step through expression code, whose Property is -1, ends the
    // walk with null.
    TJComponentList* list = step.Property >= 0 && step.Property < props.Count ? ListOf(c, props.Get(step.Property))
                                                                            : nullptr;
    if (!list || step.Index < 0 || step.Index >= list->Count) return nullptr;
    c = list->Items[step.Index];
  }
  return c;
}

std::string DescribeComponent(const TJComponent* c) {
  if (!c) return "(none)";
  const TJComponent* top = nullptr;
  const std::vector<TPathStep> path = ComponentPath(c, top);
  if (path.empty()) return ClassName(c);
  std::string text = std::string(ClassName(top)) == "Application" ? "App" : ClassName(top);
  for (const TPathStep& step : path) {
    text += "." + std::string(step.Property >= 0 ? GetProperties(step.Owner).Get(step.Property)->Name : "?");
    if (step.Index >= 0) text += "[" + std::to_string(step.Index) + "]";
  }
  return text + " (" + ClassName(c) + ")";
}

}  // namespace vanu
