// Property descriptors: the typed description of one persistent field of a
// component class. A class declares its descriptors once (DeclareProperties);
// construction, the project reader and writer, cloning and destruction all
// work from that list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "core/array_list.h"
#include "math/vector.h"

namespace vanu {

class TJComponent;
class TJComponentList;
struct TJProperty;

// The fifteen property kinds. The number is what the project stream carries.
enum TPropertyKind : uint8_t {
  pkFloat = 0,
  pkScalar = 1,          // float nominally 0..1, one byte in the stream
  pkRectF = 2,           // TRectF
  pkColorF = 3,          // TColorF
  pkString = 4,          // const char*, null for none; never freed
  pkComponentRef = 5,    // TJComponent*, not owned
  pkInteger = 6,         // int32_t
  pkPropertyRef = 7,     // TJPropertyRef
  pkVector3F = 8,        // TVector3F
  pkComponentList = 9,   // TJComponentList*, owned, OwnerComponent = this
  pkByte = 10,           // uint8_t
  pkInlineComponent = 11,// TJComponent*, owned
  pkBoolean = 12,        // uint8_t: 0 false, anything else true (true defaults are 255)
  pkExpressionCode = 13, // TJComponentList*, owned, no OwnerComponent
  pkBinary = 14,         // TJBinary
};
constexpr int PropertyKindCount = 15;

// Value types are trivial so they can share TJPropertyValue; initialise with {}.

// The value of a pkPropertyRef: one 32-bit element of a property of a
// component (element 0 is x, r or Left; 1 the next float, ...).
struct TJPropertyRef {
  TJComponent* Component;
  TJProperty* Property;
  int32_t Index;
};

// The value of a pkBinary: a size and an owned buffer of that many bytes.
struct TJBinary {
  int32_t Size;
  uint8_t* Data;
};

// The record through which values travel: the first bytes hold the value
// exactly as the property's storage lays it out; the rest carries nothing.
union TJPropertyValue {
  uint8_t Bytes[24] = {};
  float Float;
  int32_t Integer;
  uint8_t Byte;
  TRectF Rect;
  TColorF Color;
  TVector3F Vector;
  const char* String;
  TJComponent* Component;
  TJComponentList* List;
  TJPropertyRef PropertyRef;
  TJBinary Binary;
};

// Bytes of storage a property of this kind occupies in its component.
int32_t PropertyStorageSize(TPropertyKind kind);
// Number of 32-bit float or integer elements a property reference may select
// (a float 1, a vector 3, a colour or rect 4); 0 for kinds that hold no such
// elements (references, lists, strings, blobs, bytes).
int32_t PropertyElementCount(TPropertyKind kind);

struct TJProperty {
  TJPropertyValue DefaultValue;  // all zero: no default
  bool NotStored = false;        // no presence bit, run-time value only
  bool NotCloned = false;        // Clone leaves the copy at the default
  TPropertyKind Kind = pkFloat;
  int32_t PropIndex = 0;         // position in the class's list
  ptrdiff_t Offset = 0;          // byte offset of the storage in the instance
  void* Global = nullptr;        // when set: storage shared by every instance
  const char* Name = "";         // the declared name, used by the tools
  // Component references, inline components and component lists: the class
  // every component held must be or derive from, set with Holds<T>(). Only
  // the tools check it, to reject projects that name a component of another
  // class; null accepts any component.
  const std::type_info* HeldClass = nullptr;
  bool (*CanHold)(const TJComponent* c) = nullptr;

  // Declaring helpers: AddProperty(...).Default(1.0f).SetNotCloned();
  TJProperty& Default(float value);
  TJProperty& Default(int32_t value);
  TJProperty& Default(const TVector3F& value);
  TJProperty& Default(const TColorF& value);
  TJProperty& Default(const TRectF& value);
  TJProperty& Default(const char* value);
  TJProperty& DefaultByte(uint8_t value);  // pkByte and pkBoolean (true is 255)
  TJProperty& SetNotStored();
  TJProperty& SetNotCloned();
  // AddProperty(list, "Mesh", OffsetOf(&Mesh), pkComponentRef).Holds<TMesh>();
  template <class T>
  TJProperty& Holds() {
    HeldClass = &typeid(T);
    CanHold = [](const TJComponent* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return *this;
  }
};

// The descriptor list of one class; owns its descriptors.
class TJPropertyList : public TJArrayList<TJProperty> {
 public:
  int32_t NextIndex = 0;
};

// Appends a descriptor for the field at `offset` inside the instance.
TJProperty& AddProperty(TJPropertyList& list, const char* name, ptrdiff_t offset, TPropertyKind kind);
// Appends a descriptor whose storage is an engine global shared by every
// instance of the class (the audio mixer's settings, for example).
TJProperty& AddGlobalProperty(TJPropertyList& list, const char* name, void* address, TPropertyKind kind);

}  // namespace vanu
