// Property descriptors: the typed description of one persistent field of a
// component class. A class declares its descriptors once (DeclareProperties);
// construction, the project reader and writer, cloning and destruction all
// work from that list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <typeinfo>

#include "core/array_list.h"
#include "math/vector.h"

namespace vanu {

class TJComponent;
class TJComponentList;
struct TJProperty;

// The names of the elements a property reference may select, in storage
// order (the fields of TVector3F, TColorF and TRectF).
inline constexpr const char* VectorElementNames[] = {"x", "y", "z"};
inline constexpr const char* ColorElementNames[] = {"r", "g", "b", "a"};
inline constexpr const char* RectElementNames[] = {"Left", "Top", "Right", "Bottom"};

// Every property kind, declared once; the enum, the storage sizes, the
// element counts and every name the reader, the writer and the tools use
// come from here. Columns:
//   kind, number      the number is what the project stream carries: never renumber
//   storage           the C++ type of the field in the component
//   elements, names   32-bit float or integer elements a property reference may
//                     select (0: none), and their names (null: unnamed)
//   as stored         the kind's stream holds the storage's bytes unchanged
//   name              in the block reader's messages
//   described         with its article, in the compiler's messages
//   text              how the reference and the schema name the kind
#define VANU_PROPERTY_KINDS(X)                                                                                      \
  X(pkFloat, 0, float, 1, nullptr, true, "float", "a number", "float")                                             \
  /* a float nominally 0..1, one byte in the stream */                                                             \
  X(pkScalar, 1, float, 1, nullptr, false, "scalar", "a number", "scalar (0 to 1)")                                 \
  X(pkRectF, 2, TRectF, 4, RectElementNames, true, "rectangle", "a rectangle", "rect [Left, Top, Right, Bottom]")   \
  X(pkColorF, 3, TColorF, 4, ColorElementNames, false, "colour", "a colour", "colour [r, g, b, a]")                 \
  /* null for none; never freed */                                                                                 \
  X(pkString, 4, const char*, 0, nullptr, false, "string", "a string", "string")                                    \
  /* not owned */                                                                                                  \
  X(pkComponentRef, 5, TJComponent*, 0, nullptr, false, "component reference", "a component reference", "reference") \
  X(pkInteger, 6, int32_t, 1, nullptr, true, "integer", "a number", "integer")                                     \
  X(pkPropertyRef, 7, TJPropertyRef, 0, nullptr, false, "property reference", "a property reference",              \
    "property reference")                                                                                          \
  X(pkVector3F, 8, TVector3F, 3, VectorElementNames, true, "vector", "a vector", "vector [x, y, z]")                \
  /* owned, OwnerComponent = the component */                                                                      \
  X(pkComponentList, 9, TJComponentList*, 0, nullptr, false, "component list", "a component list", "list")          \
  X(pkByte, 10, uint8_t, 0, nullptr, true, "byte", "a number", "byte")                                              \
  /* owned */                                                                                                      \
  X(pkInlineComponent, 11, TJComponent*, 0, nullptr, false, "inline component", "an inline component", "component") \
  /* 0 false, anything else true (true defaults are 255) */                                                        \
  X(pkBoolean, 12, uint8_t, 0, nullptr, true, "boolean", "a number", "boolean")                                     \
  /* owned, no OwnerComponent */                                                                                   \
  X(pkExpressionCode, 13, TJComponentList*, 0, nullptr, false, "expression code", "expression code", "code")        \
  X(pkBinary, 14, TJBinary, 0, nullptr, false, "binary", "binary data", "binary")

enum TPropertyKind : uint8_t {
#define VANU_KIND_ENUM(kind, number, storage, elements, names, asStored, name, described, text) kind = number,
  VANU_PROPERTY_KINDS(VANU_KIND_ENUM)
#undef VANU_KIND_ENUM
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

// A buffer of `size` bytes (more than 0) for TJBinary::Data, from malloc as
// DestroyComponent's free expects; ends the game with "out of memory" when
// there is none.
uint8_t* AllocateBinaryData(size_t size);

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

// One row of the kind table above.
struct TPropertyKindInfo {
  int32_t StorageSize;  // bytes of storage in the component
  int32_t ElementCount;
  const char* const* ElementNames;
  bool StreamedAsStored;
  const char* Name;
  const char* Described;
  const char* Text;
};
const TPropertyKindInfo& PropertyKindInfo(TPropertyKind kind);

// Bytes of storage a property of this kind occupies in its component.
inline int32_t PropertyStorageSize(TPropertyKind kind) { return PropertyKindInfo(kind).StorageSize; }
// Number of 32-bit float or integer elements a property reference may select
// (a float 1, a vector 3, a colour or rect 4); 0 for kinds that hold no such
// elements (references, lists, strings, blobs, bytes).
inline int32_t PropertyElementCount(TPropertyKind kind) { return PropertyKindInfo(kind).ElementCount; }
// The names of those elements, count set to PropertyElementCount; null when
// they have none (a float's single element is the property itself).
const char* const* ElementNames(TPropertyKind kind, int32_t& count);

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

// The descriptor list of one class. The descriptors live in Owned, which
// never moves one, and the list refers to them in declaration order.
class TJPropertyList : public TJArrayList<TJProperty> {
 public:
  int32_t NextIndex = 0;
  std::deque<TJProperty> Owned;
};

// Appends a descriptor for the field at `offset` inside the instance.
TJProperty& AddProperty(TJPropertyList& list, const char* name, ptrdiff_t offset, TPropertyKind kind);
// Appends a descriptor whose storage is an engine global shared by every
// instance of the class (the audio mixer's settings, for example).
TJProperty& AddGlobalProperty(TJPropertyList& list, const char* name, void* address, TPropertyKind kind);

}  // namespace vanu
