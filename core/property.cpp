#include "core/property.h"

#include <cstring>

namespace vanu {

int32_t PropertyStorageSize(TPropertyKind kind) {
  switch (kind) {
    case pkFloat: case pkScalar: case pkInteger: return 4;
    case pkRectF: case pkColorF: return 16;
    case pkVector3F: return 12;
    case pkByte: case pkBoolean: return 1;
    case pkString: case pkComponentRef: case pkComponentList:
    case pkInlineComponent: case pkExpressionCode: return sizeof(void*);
    case pkPropertyRef: return sizeof(TJPropertyRef);
    case pkBinary: return sizeof(TJBinary);
  }
  return 0;
}

int32_t PropertyElementCount(TPropertyKind kind) {
  switch (kind) {
    case pkFloat: case pkScalar: case pkInteger: return 1;
    case pkVector3F: return 3;
    case pkRectF: case pkColorF: return 4;
    default: return 0;
  }
}

namespace {
template <class V>
TJProperty& SetDefaultBytes(TJProperty& p, const V& value) {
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

TJProperty& AddProperty(TJPropertyList& list, const char* name, ptrdiff_t offset, TPropertyKind kind) {
  auto* p = new TJProperty;
  p->Kind = kind;
  p->Offset = offset;
  p->Name = name;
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
