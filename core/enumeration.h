// Enumerations a project writes: byte properties whose values have names
// (a material's Blend, a sound's Osc1Waveform). Each is declared once, as
// an X-list beside the engine code that reads the property; the C++ enum the
// engine compares with and the table of names and meanings the tools read
// (project text, dump, reference, schema) both come from that list.
#pragma once

#include <cstdint>

namespace vanu {

// One value: the number a block stores, the name project text writes for
// it and what it does, a phrase for the reference.
struct TEnumValue {
  int32_t Value;
  const char* Name;
  const char* Meaning;
};

// The rows of an enumeration's X-list are X(identifier, number, name,
// meaning). The number is what blocks store: never renumber a value.
#define VANU_ENUM_IDENTIFIER(identifier, number, name, meaning) identifier = number,
#define VANU_ENUM_ROW(identifier, number, name, meaning) {number, name, meaning},
// Declares `enum type` and `values`, its table of names, from one X-list.
#define VANU_ENUMERATION(type, values, list)         \
  enum type : uint8_t { list(VANU_ENUM_IDENTIFIER) }; \
  inline constexpr TEnumValue values[] = {list(VANU_ENUM_ROW)}

}  // namespace vanu
