// The names messages about project text suggest from (core/name_suggestion.h
// picks the closest): classes, properties, and a class as a sentence names it.
#pragma once

#include <string>
#include <vector>

#include "core/name_suggestion.h"

namespace vanu {

class TJComponent;

// The names of every registered class ("LogicalGroup", "Mesh", ...).
std::vector<std::string> RegisteredClassNames();

// The names project text may give as keys of c: its properties and "Name".
std::vector<std::string> PropertyNames(const TJComponent* c);

// "a Mesh", "an Application": a class name as messages say it.
std::string WithArticle(const std::string& className);

}  // namespace vanu
