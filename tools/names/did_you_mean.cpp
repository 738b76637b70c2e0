/*
 * Collects the names that messages suggest from: the name of each class id that has registered
 * info, and a component's property names with "Name" first, since project text may also give
 * "Name" as a key.
 */
#include "tools/names/did_you_mean.h"

#include "core/class_ids.h"
#include "core/component.h"
#include "core/registry.h"

namespace vanu {

std::vector<std::string> PropertyNames(const TJComponent* c) {
  std::vector<std::string> names = {"Name"};
  TJPropertyList& properties = GetProperties(c);
  for (int32_t i = 0; i < properties.Count; ++i) names.push_back(properties.Get(i)->Name);
  return names;
}

std::vector<std::string> RegisteredClassNames() {
  std::vector<std::string> names;
  for (int id = 0; id < ClassIdCount; ++id)
    if (const TJComponentInfo* info = GetInfoById(id)) names.push_back(info->Name);
  return names;
}

// The check is case-sensitive, and an empty name gets "a ".
std::string WithArticle(const std::string& className) {
  return (std::string("AEIO").find(className.empty() ? ' ' : className[0]) != std::string::npos ? "an " : "a ") +
         className;
}

}  // namespace vanu
