/*
 * Builds the kind table from the X-list and checks at compile time that each kind fits the value
 * union and that rows sit at their numbers; then implements the chained declaring helpers and the
 * functions that append descriptors to a class's list.
 */
#include "core/property.h"

#include <cstdlib>
#include <cstring>

#include "core/fatal.h"

namespace vanu {

namespace {

// The union that carries values must hold the widest kind.
#define VANU_KIND_FITS(kind, number, storage, elements, names, asStored, name, described, text) \
  static_assert(sizeof(storage) <= sizeof(TJPropertyValue), #kind " does not fit TJPropertyValue");
VANU_PROPERTY_KINDS(VANU_KIND_FITS)
#undef VANU_KIND_FITS

constexpr TPropertyKindInfo KindTable[PropertyKindCount] = {
#define VANU_KIND_ROW(kind, number, storage, elements, names, asStored, name, described, text) \
  {static_cast<int32_t>(sizeof(storage)), elements, names, asStored, name, described, text},
    VANU_PROPERTY_KINDS(VANU_KIND_ROW)
#undef VANU_KIND_ROW
};

// KindTable is indexed by the kind's number: the rows must come in that order.
constexpr int KindNumbers[] = {
#define VANU_KIND_NUMBER(kind, number, storage, elements, names, asStored, name, described, text) number,
    VANU_PROPERTY_KINDS(VANU_KIND_NUMBER)
#undef VANU_KIND_NUMBER
};
// Checks each row's number against its position and the row count against PropertyKindCount, so
// the constant in the header cannot drift from the X-list.
constexpr bool RowsInNumberOrder() {
  for (int i = 0; i < PropertyKindCount; ++i)
    if (KindNumbers[i] != i) return false;
  return sizeof KindNumbers / sizeof KindNumbers[0] == PropertyKindCount;
}
static_assert(RowsInNumberOrder(), "the property kind table's rows must be in the order of their numbers");

}  // namespace

// No range check: kind must be one of the declared values.
const TPropertyKindInfo& PropertyKindInfo(TPropertyKind kind) { return KindTable[kind]; }

const char* const* ElementNames(TPropertyKind kind, int32_t& count) {
  const TPropertyKindInfo& info = PropertyKindInfo(kind);
  count = info.ElementCount;
  return info.ElementNames;
}

namespace {
template <class V>
TJProperty& SetDefaultBytes(TJProperty& p, const V& value) {
  // Copies only sizeof value bytes; the rest of the union keeps its zeros. For a string default
  // the pointer itself is stored, not the text.
  std::memcpy(p.DefaultValue.Bytes, &value, sizeof value);
  return p;
}
}  // namespace

TJProperty& TJProperty::Default(float value) { return SetDefaultBytes(*this, value); }
TJProperty& TJProperty::Default(int32_t value) { return SetDefaultBytes(*this, value); }
TJProperty& TJProperty::Default(const TVector3F& value) { return SetDefaultBytes(*this, value); }
TJProperty& TJProperty::Default(const TColorF& value) { return SetDefaultBytes(*this, value); }
TJProperty& TJProperty::Default(const TRectF& value) { return SetDefaultBytes(*this, value); }
TJProperty& TJProperty::Default(const char* value) { return SetDefaultBytes(*this, value); }
TJProperty& TJProperty::DefaultByte(uint8_t value) { return SetDefaultBytes(*this, value); }

TJProperty& TJProperty::SetNotStored() {
  NotStored = true;
  return *this;
}

TJProperty& TJProperty::SetNotCloned() {
  NotCloned = true;
  return *this;
}

// malloc, so DestroyComponent's free matches; OutOfMemory does not return, so callers never see
// null.
uint8_t* AllocateBinaryData(size_t size) {
  auto* data = static_cast<uint8_t*>(std::malloc(size));
  if (!data) OutOfMemory();
  return data;
}

TJProperty& AddProperty(TJPropertyList& list, const char* name, ptrdiff_t offset, TPropertyKind kind) {
  // The deque never moves an element, so the pointer handed to list.Add stays valid as later
  // descriptors are added.
  TJProperty* p = &list.Owned.emplace_back();
  p->Kind = kind;
  p->Offset = offset;
  p->Name = name;
  // Equals the descriptor's position in the list, which the reader's property references use to
  // select it.
  p->PropIndex = list.NextIndex++;
  list.Add(p);
  return *p;
}

TJProperty& AddGlobalProperty(TJPropertyList& list, const char* name, void* address, TPropertyKind kind) {
  TJProperty& p = AddProperty(list, name, 0, kind);
  p.Global = address;
  return p;
}

}  // namespace vanu
