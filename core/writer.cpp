/*
 * Turns a component tree into a project block in two passes. AssignIds walks the tree once and
 * gives every referenced component inside it an id. WriteComponent then writes, depth first, each
 * component's class id and presence bits into the main stream, while plain values go to one stream
 * per property kind. Nested lists and inline components follow their parent's presence bytes in
 * the main stream. Write joins the main stream, the kind streams, a size table and the total
 * length. The id map, streams and overflow flag are shared by the whole recursion, so each TWriter
 * writes one block.
 */
#include "core/writer.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "core/fatal.h"
#include "core/registry.h"

namespace vanu {

// Example: 254 gives FE; 255 gives FF FF 00; 300 gives FF 2C 01. A count above MaxListCount would
// lose its high bits, so WriteComponent flags such lists and Write returns an empty block.
void WriteCount(std::vector<uint8_t>& out, int32_t count) {
  if (count < 255) {
    out.push_back(static_cast<uint8_t>(count));
    return;
  }
  out.push_back(255);
  out.push_back(static_cast<uint8_t>(count & 255));
  out.push_back(static_cast<uint8_t>((count >> 8) & 255));
}

namespace {

// Copies the value's bytes in memory order, so integers are written in host byte order.
template <class V>
void Append(std::vector<uint8_t>& out, const V& value) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), bytes, bytes + sizeof value);
}

// Example: 0.5 scales to 128.0 and gives 128; 1.0 scales to 255.5 and gives 255; negatives give 0.
uint8_t ToByte(float v) {
  // The reader gives b / 255; the nearest byte maps it back exactly.
  float scaled = v * 255.0f + 0.5f;
  return scaled <= 0 ? 0 : scaled >= 255 ? 255 : static_cast<uint8_t>(scaled);
}

// These hold components. They get a presence bit, but their content goes into the main stream
// after the parent's bits, never into a kind stream.
bool IsNested(TPropertyKind kind) {
  return kind == pkComponentList || kind == pkExpressionCode || kind == pkInlineComponent;
}

class TWriter {
 public:
  explicit TWriter(const TPresenceMap* presence) : Presence(presence) {}
  std::vector<uint8_t> Write(TJComponent* root);

 private:
  const TPresenceMap* Presence;
  // Class ids, presence bytes and list counts, in tree order.
  std::vector<uint8_t> Main;
  // One value stream per kind; the nested kinds stay empty.
  std::vector<uint8_t> Kinds[PropertyKindCount];
  std::unordered_map<const TJComponent*, int32_t> Ids;
  // Set when any list exceeds MaxListCount; Write then returns an empty block.
  bool ListTooLong = false;

  void AssignIds(TJComponent* root);
  void WriteComponent(TJComponent* c);
  bool IsPresent(TJComponent* c, int32_t index, const TJProperty* p);
  void WriteValue(TJComponent* c, const TJProperty* p);
  // Gives 0 for null and for components that got no id, such as targets outside the tree.
  int32_t IdOf(const TJComponent* target) const {
    auto it = Ids.find(target);
    return it == Ids.end() ? 0 : it->second;
  }
};

// Visits c and everything it owns, pre-order.
template <class F>
void Walk(TJComponent* c, F&& visit) {
  visit(c);
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    // Global descriptors are skipped, so what they hold is neither walked nor numbered.
    if (p->Global) continue;
    if (p->Kind == pkComponentList || p->Kind == pkExpressionCode) {
      auto* list = *static_cast<TJComponentList**>(PropertyAddress(c, p));
      for (int32_t j = 0; j < list->Count; ++j) Walk(list->Get(j), visit);
    } else if (p->Kind == pkInlineComponent) {
      if (auto* inner = *static_cast<TJComponent**>(PropertyAddress(c, p))) Walk(inner, visit);
    }
  }
}

// Targets are gathered during the walk and numbered after it, because a target can be visited
// after the component that refers to it.
void TWriter::AssignIds(TJComponent* root) {
  std::unordered_set<const TJComponent*> inTree;
  std::vector<TJComponent*> targets;
  int32_t largest = 0;
  Walk(root, [&](TJComponent* c) {
    inTree.insert(c);
    if (c->RefId > 0) Ids[c] = c->RefId;
    if (c->RefId > largest) largest = c->RefId;
    TJPropertyList& props = GetProperties(c);
    for (int32_t i = 0; i < props.Count; ++i) {
      const TJProperty* p = props.Get(i);
      if (p->Kind != pkComponentRef && p->Kind != pkPropertyRef) continue;
      if (auto* target = *static_cast<TJComponent**>(PropertyAddress(c, p))) targets.push_back(target);
    }
  });
  // Kept RefIds win. A new in-tree target gets largest+1: with RefIds 3 and 7 present, two new
  // targets get 8 and 9. A target met twice is numbered once.
  for (TJComponent* t : targets)
    if (inTree.count(t) && !Ids.count(t)) Ids[t] = ++largest;
}

// The tests go in order: the RefId slot, then empty strings and empty inline slots, which are
// never written; then recorded bits, then a comparison with the default.
bool TWriter::IsPresent(TJComponent* c, int32_t index, const TJProperty* p) {
  if (index == 0) return IdOf(c) != 0;  // RefId: present exactly when the component has an id
  void* storage = PropertyAddress(c, p);
  if (p->Kind == pkString) {
    const char* text = *static_cast<const char**>(storage);
    if (!text || !*text) return false;
  }
  // Nothing to write for an empty inline slot, whatever was recorded.
  if (p->Kind == pkInlineComponent && !*static_cast<TJComponent**>(storage)) return false;
  if (Presence) {
    auto it = Presence->find(c);
    // A component that has a record is decided by it alone; an index past the record counts as
    // absent.
    if (it != Presence->end()) return index < static_cast<int32_t>(it->second.size()) && it->second[index];
  }
  switch (p->Kind) {
    case pkComponentList:
    case pkExpressionCode:
      return (*static_cast<TJComponentList**>(storage))->Count > 0;
    case pkInlineComponent:
    case pkComponentRef:
      return *static_cast<TJComponent**>(storage) != nullptr;
    case pkPropertyRef:
      return static_cast<TJPropertyRef*>(storage)->Component != nullptr;
    case pkBinary:
      return static_cast<TJBinary*>(storage)->Size > 0;
    default:
      // The comparison is byte for byte, so -0.0 against a 0.0 default counts as present.
      return std::memcmp(storage, p->DefaultValue.Bytes, PropertyStorageSize(p->Kind)) != 0;
  }
}

void TWriter::WriteValue(TJComponent* c, const TJProperty* p) {
  std::vector<uint8_t>& out = Kinds[p->Kind];
  void* storage = PropertyAddress(c, p);
  switch (p->Kind) {
    case pkScalar:
      out.push_back(ToByte(*static_cast<float*>(storage)));
      break;
    case pkColorF: {
      const auto* color = static_cast<TColorF*>(storage);
      for (float f : {color->r, color->g, color->b, color->a}) out.push_back(ToByte(f));
      break;
    }
    case pkString: {
      const char* text = *static_cast<const char**>(storage);
      // The terminator is written too; IsPresent has already excluded null and empty text.
      out.insert(out.end(), text, text + std::strlen(text) + 1);
      break;
    }
    case pkComponentRef:
      Append(out, IdOf(*static_cast<TJComponent**>(storage)));
      break;
    case pkPropertyRef: {
      const auto* ref = static_cast<TJPropertyRef*>(storage);
      // A reference whose property did not resolve names no element either.
      Append(out, IdOf(ref->Component));
      WriteCount(out, ref->Property ? ref->Property->PropIndex : 0);
      // The element index is written as a single byte.
      out.push_back(ref->Property ? static_cast<uint8_t>(ref->Index) : 0);
      break;
    }
    case pkInteger:
      // Descriptor 0 is the RefId: the id assigned for this tree is written, not the stored field.
      Append(out, p->PropIndex == 0 ? IdOf(c) : *static_cast<int32_t*>(storage));
      break;
    case pkBinary: {
      const auto* blob = static_cast<TJBinary*>(storage);
      // An int32 size, then that many raw bytes.
      Append(out, blob->Size);
      if (blob->Size > 0) out.insert(out.end(), blob->Data, blob->Data + blob->Size);
      break;
    }
    default: {  // floats, rects, vectors, bytes, booleans: as stored
      const auto* bytes = static_cast<const uint8_t*>(storage);
      out.insert(out.end(), bytes, bytes + PropertyStorageSize(p->Kind));
    }
  }
}

// Layout: the class id, then one presence byte per eight stored descriptors, lowest bit first,
// then the nested content in descriptor order. Example: ten stored descriptors give two bytes, and
// the second holds the bits of the ninth and tenth.
void TWriter::WriteComponent(TJComponent* c) {
  if (!c->Info) FatalError("cannot write a component of an unregistered class");
  Main.push_back(c->Info->ClassId);
  TJPropertyList& props = GetProperties(c);
  std::vector<const TJProperty*> nested;
  uint8_t bits = 0;
  int bit = 0;
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    // NotStored descriptors take no bit, so bit positions count stored descriptors only.
    if (p->NotStored) continue;
    bool present = IsPresent(c, i, p);
    if (present) {
      bits |= static_cast<uint8_t>(1 << bit);
      if (IsNested(p->Kind))
        nested.push_back(p);
      else
        WriteValue(c, p);
    }
    if (++bit == 8) {
      Main.push_back(bits);
      bits = 0;
      bit = 0;
    }
  }
  if (bit > 0) Main.push_back(bits);
  for (const TJProperty* p : nested) {
    void* storage = PropertyAddress(c, p);
    if (p->Kind == pkInlineComponent) {
      // IsPresent rejected empty inline slots, so the pointer is non-null here.
      WriteComponent(*static_cast<TJComponent**>(storage));
      continue;
    }
    auto* list = *static_cast<TJComponentList**>(storage);
    // The walk still finishes so the streams stay consistent; the flag makes Write discard the
    // block.
    if (list->Count > MaxListCount) ListTooLong = true;
    WriteCount(Main, list->Count);
    for (int32_t j = 0; j < list->Count; ++j) WriteComponent(list->Get(j));
  }
}

// Trailer: the kind streams in kind order, then PropertyKindCount int32 sizes (0 for nested
// kinds), then the int32 length of everything before it.
std::vector<uint8_t> TWriter::Write(TJComponent* root) {
  AssignIds(root);
  WriteComponent(root);
  if (ListTooLong) return {};
  std::vector<uint8_t> block = std::move(Main);
  int32_t sizes[PropertyKindCount] = {};
  for (int k = 0; k < PropertyKindCount; ++k) {
    if (IsNested(static_cast<TPropertyKind>(k))) continue;
    sizes[k] = static_cast<int32_t>(Kinds[k].size());
    block.insert(block.end(), Kinds[k].begin(), Kinds[k].end());
  }
  for (int32_t size : sizes) Append(block, size);
  // The length covers the main stream, the kind streams and the size table; it does not count
  // itself.
  Append(block, static_cast<int32_t>(block.size()));
  return block;
}

}  // namespace

// A fresh writer per call, since its id map and streams are never reset.
std::vector<uint8_t> WriteProjectBlock(TJComponent* root, const TPresenceMap* presence) {
  return TWriter(presence).Write(root);
}

}  // namespace vanu
