// The class and property reference (`vanu-tool reference`): every registered
// class with its purpose and every property with its kind, default, unit or
// range, value names and whether a project can set it, as Markdown.
// docs/reference.md is this output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/registry.h"

namespace vanu {

// The classes a project block can name, in id order (the registrations of
// tests, from FirstTestClassId up, left out).
std::vector<const TJComponentInfo*> PlayerClasses();

// The descriptor list of a registered class, declared on first use.
TJPropertyList& ClassProperties(const TJComponentInfo& info);

// The classes whose components property `p` may hold, by its Holds<T>();
// every class when it names none.
std::vector<const TJComponentInfo*> HeldClasses(const TJProperty& p);

// What the reference table lacks: "Class" for a class with no purpose and
// "Class.Property" for a stored property with no meaning.
std::vector<std::string> UndocumentedNames();

void PrintReference(std::ostream& out);

}  // namespace vanu
