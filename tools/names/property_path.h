// The property part of a reference written Name.Property or
// Name.Property.element, shared by the project text's property references
// and the expression language's property names, so both accept and reject
// the same paths with the same words.
#pragma once

#include <string>

#include "core/component.h"

namespace vanu {

// Sets `ref` to the element called `element` (null: the first element) of
// the property called `property` of `target`, which the text calls
// `targetName`. Returns what is wrong, or an empty string.
std::string ResolvePropertyPath(TJComponent* target, const std::string& targetName, const std::string& property,
                                const std::string* element, TJPropertyRef& ref);

}  // namespace vanu
