#include "core/component_path.h"

#include <vector>

#include "core/component.h"
#include "core/registry.h"

namespace vanu {

namespace {

const char* ClassName(const TJComponent* c) {
  const TJComponentInfo* info = c->Info ? c->Info : GetInfoByClass(c);
  return info ? info->Name : "?";
}

// "OnUpdate[2]": the property of `owner` that holds `list`, and the index of
// `c` in it.
std::string Step(TJComponent* owner, const TJComponentList* list, const TJComponent* c) {
  std::string step = "?";
  TJPropertyList& props = GetProperties(owner);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (p->Kind == pkComponentList && *static_cast<TJComponentList**>(PropertyAddress(owner, p)) == list)
      step = p->Name;
  }
  for (int32_t i = 0; i < list->Count; ++i)
    if (list->Items[i] == c) return step + "[" + std::to_string(i) + "]";
  return step;
}

}  // namespace

std::string DescribeComponent(const TJComponent* c) {
  if (!c) return "(none)";
  std::vector<std::string> steps;
  const TJComponent* top = c;
  // A list owned by no component (code, or a list under construction) ends
  // the walk as the root does.
  while (top->OwnerList && top->OwnerList->OwnerComponent) {
    steps.push_back(Step(top->OwnerList->OwnerComponent, top->OwnerList, top));
    top = top->OwnerList->OwnerComponent;
  }
  if (steps.empty()) return ClassName(c);
  std::string path = std::string(ClassName(top)) == "Application" ? "App" : ClassName(top);
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) path += "." + *it;
  return path + " (" + ClassName(c) + ")";
}

}  // namespace vanu
