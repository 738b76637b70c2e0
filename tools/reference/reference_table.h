// What an author needs beyond what the class registry knows: what each class
// and property is for, its unit or range, and which enumeration names its
// values (the enumerations themselves are declared beside the engine code
// that reads them; core/enumeration.h). One table, keyed by class and
// property name. `vanu-tool reference` and `vanu-tool schema` print it next
// to the registry's kinds and defaults, and the project text reader and
// writer spell enumeration values by its names.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/enumeration.h"

namespace vanu {

// The values of one enumeration, in the order the reference lists them.
struct TEnumeration {
  std::span<const TEnumValue> Values;
};

struct TClassNote {
  const char* Class;    // the registered name
  const char* Group;    // the reference's section
  const char* Purpose;  // one line
};

struct TPropertyNote {
  // Registered class names separated by spaces, or "*" for every class.
  const char* Classes;
  // The property's name; '#' stands for a number, so Mod#Source covers
  // Mod1Source to Mod4Source.
  const char* Property;
  const char* Meaning;
  const char* Unit = "";  // unit or range where one applies
  const TEnumeration* Enumeration = nullptr;
};

// Every class note, in the reference's order (its groups in order of first use).
std::span<const TClassNote> ClassNotes();
std::span<const TPropertyNote> PropertyNotes();

// The note of a registered class, null when the table has none.
const TClassNote* FindClassNote(const std::string& className);
// The note of a property of a class, null when the table has none. A note
// for the class itself wins over one for every class.
const TPropertyNote* FindPropertyNote(const std::string& className, const std::string& propertyName);
// The value names of a property, null when its values have none.
const TEnumeration* FindEnumeration(const std::string& className, const std::string& propertyName);

// The value of this name, null when the enumeration has no such name.
const TEnumValue* FindEnumValue(const TEnumeration& e, const std::string& name);
// The value with this number, null when it has no name.
const TEnumValue* FindEnumValue(const TEnumeration& e, int64_t value);
// "Square (0), Saw (1), Noise (2)", for messages.
std::string ListEnumNames(const TEnumeration& e);

}  // namespace vanu
