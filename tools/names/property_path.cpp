/*
 * Finds a property on the target by name, failing with a suggestion drawn from the target's
 * property names, then, when an element is named, matches it against the element names of the
 * property's kind.
 */
#include "tools/names/property_path.h"

#include "core/registry.h"
#include "tools/names/did_you_mean.h"
#include "tools/names/text_values.h"

namespace vanu {

std::string ResolvePropertyPath(TJComponent* target, const std::string& targetName, const std::string& property,
                                const std::string* element, TJPropertyRef& ref) {
  const TJProperty* p = FindProperty(target, property);
  if (!p)
    return "'" + targetName + "' is " + WithArticle(target->Info->Name) + ", which has no property '" + property + "'" +
           DidYouMean(property, PropertyNames(target));
  // The ref is set before the element is checked, with index 0, so a null element means the first
  // element.
  ref = TJPropertyRef{target, const_cast<TJProperty*>(p), 0};
  if (!element) return {};
  int32_t count = 0;
  const char* const* names = ElementNames(p->Kind, count);
  for (int32_t i = 0; names && i < count; ++i)
    if (*element == names[i]) {
      ref.Index = i;
      return {};
    }
  // Choices are joined with ", " and only built on failure; a kind with no element names gets "has
  // no elements to choose from" instead.
  std::string choices;
  for (int32_t i = 0; names && i < count; ++i) choices += (i ? ", " : "") + std::string(names[i]);
  return targetName + "." + property + (names ? " has the elements " + choices : " has no elements to choose from") +
         ", not '" + *element + "'";
}

}  // namespace vanu
