/*
 * Decodes a project block into a tree of components. The block ends in a 64-byte table of per-kind
 * stream sizes; BeginRead carves those kind streams off the tail, leaving the main stream with
 * class ids, presence bits and list counts. ReadComponent walks the main stream recursively,
 * taking plain values from their kind streams at once and nested components afterwards, while
 * component and property references are queued as fixups. EndRead resolves them through the RefId
 * table once every component exists, and any damage throws TReadError, which ReadProjectBlock
 * turns into a message and a null result.
 */
#include "core/reader.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/fatal.h"
#include "core/input_stream.h"
#include "core/registry.h"
#include "core/text.h"

namespace vanu {

namespace {

// 15 sizes of 4 bytes take 60 bytes and the length 4 more, making 64; only the sizes are read.
constexpr int32_t TableBytes = 64;  // 15 kind sizes and the block length

struct TReadError {
  std::string Message;
};

// Throwing lets any step stop the read from any depth; the catch blocks below free partial work on
// the way up.
[[noreturn]] void Damaged(const std::string& what) { throw TReadError{"project block is damaged: " + what}; }

const char* KindName(TPropertyKind kind) { return PropertyKindInfo(kind).Name; }

// A reference whose target may not be read yet; EndRead writes the resolved pointer to Location.
struct TFixup {
  const TJProperty* Property;
  void* Location;  // the property's storage in the component
  int32_t Id;
  int32_t PropIndex;  // property references only
};

// A property that declares the class it holds accepts nothing else: code
// must never see, say, a sound where it expects a state.
void CheckHeld(const TJProperty* p, const TJComponent* held) {
  // A null component always passes, and so does any component when the property declares no held
  // class.
  if (held && p->CanHold && !p->CanHold(held))
    Damaged(std::string("property ") + p->Name + " cannot hold a component of class " +
            (held->Info ? held->Info->Name : "unknown"));
}

class TJBinaryReader {
 public:
  TJBinaryReader(const uint8_t* data, int32_t size, const TReadOptions& options)
      : Main(data, size), Options(options) {}
  ~TJBinaryReader();

  TJComponent* ReadProject();

 private:
  TJInputStream Main;
  // Indexed by kind number; null for kinds whose size is 0 and for the three kinds carried in the
  // main stream.
  std::unique_ptr<TJInputStream> KindStreams[PropertyKindCount];
  TReadOptions Options;
  std::vector<TFixup> ComponentFixups;
  std::vector<TFixup> PropertyFixups;
  // Filled as each component finishes and searched only in EndRead, so a reference may name a
  // component read after it.
  std::unordered_map<int32_t, TJComponent*> RefIdTable;
  // Every component created, so EndRead can clear each RefId.
  std::vector<TJComponent*> AllComponents;
  // Current nesting of ReadComponent, capped by MaxComponentDepth so a damaged block cannot
  // recurse without bound.
  int Depth = 0;

  void BeginRead();
  void EndRead();
  TJComponent* ReadComponent(TJComponentList* owner);
  void ReadNested(TJComponent* c, const TJProperty* p);
  void ReadValue(TJComponent* c, const TJProperty* p);
  TJInputStream& KindStream(TPropertyKind kind);
  void ReadBytes(TJInputStream& s, void* destination, int32_t n, const char* what);
  int32_t ReadCount(TJInputStream& s, const char* what);
};

TJBinaryReader::~TJBinaryReader() = default;

void TJBinaryReader::ReadBytes(TJInputStream& s, void* destination, int32_t n, const char* what) {
  if (!s.Read(destination, n)) Damaged(std::string("truncated ") + what);
}

int32_t TJBinaryReader::ReadCount(TJInputStream& s, const char* what) {
  uint8_t b = 0;
  ReadBytes(s, &b, 1, what);
  // Counts under 255 take one byte; 255 escapes to a little-endian 16-bit count, so 300 is stored
  // as FF 2C 01.
  if (b < 255) return b;
  uint8_t wide[2];
  ReadBytes(s, wide, 2, what);
  return wide[0] | (wide[1] << 8);
}

void TJBinaryReader::BeginRead() {
  int32_t start = Main.Position;
  if (Main.Size - start < TableBytes) Damaged("shorter than its kind-size table");
  int32_t sizes[PropertyKindCount];
  // The table starts 64 bytes before the end; its first 15 ints are the sizes.
  std::memcpy(sizes, Main.Data + Main.Size - TableBytes, sizeof sizes);
  int32_t cursor = Main.Size - TableBytes;
  // Streams lie backwards from the table, highest kind nearest it: with an 8-byte float stream and
  // a 5-byte string stream, the string stream is the 5 bytes before the table and the float stream
  // the 8 before those.
  for (int k = PropertyKindCount - 1; k >= 0; --k) {
    // These kinds have no stream of their own; their records are read from the main stream.
    if (k == pkComponentList || k == pkInlineComponent || k == pkExpressionCode) continue;
    // Measured against cursor - start, so a stream can neither overlap one already placed nor
    // reach back before the main stream's start.
    if (sizes[k] < 0 || sizes[k] > cursor - start)
      Damaged(std::string("the ") + KindName(static_cast<TPropertyKind>(k)) + " stream does not fit in the block");
    if (sizes[k] == 0) continue;
    cursor -= sizes[k];
    KindStreams[k] = std::make_unique<TJInputStream>(Main.Data + cursor, sizes[k]);
  }
  Main.Size = cursor;  // the main stream ends where the first kind stream starts
}

TJInputStream& TJBinaryReader::KindStream(TPropertyKind kind) {
  // A value of a kind whose declared size was 0 has no bytes to read.
  if (!KindStreams[kind]) Damaged(std::string("a ") + KindName(kind) + " value but no " + KindName(kind) + " stream");
  return *KindStreams[kind];
}

void TJBinaryReader::ReadValue(TJComponent* c, const TJProperty* p) {
  TJInputStream& s = KindStream(p->Kind);
  const char* what = KindName(p->Kind);
  TJPropertyValue v;
  if (PropertyKindInfo(p->Kind).StreamedAsStored) {
    ReadBytes(s, v.Bytes, PropertyStorageSize(p->Kind), what);
    SetProperty(c, p, v);
    return;
  }
  switch (p->Kind) {
    case pkScalar: {
      uint8_t b;
      ReadBytes(s, &b, 1, what);
      // A byte 0..255 maps to 0.0..1.0: 128 reads as about 0.502.
      v.Float = b / 255.0f;
      break;
    }
    case pkColorF: {
      uint8_t b[4];
      ReadBytes(s, b, 4, what);
      v.Color = TColorF{b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, b[3] / 255.0f};
      break;
    }
    case pkString: {
      if (s.Remaining() <= 0) Damaged("truncated string");
      const uint8_t* text = s.CurrentPointer();
      // The terminator must lie within this stream's remaining bytes, so a string never runs into
      // the next stream.
      const void* end = std::memchr(text, 0, s.Remaining());
      if (!end) Damaged("a string without its terminator");
      int32_t length = static_cast<int32_t>(static_cast<const uint8_t*>(end) - text);
      if (length > 0) {  // a zero byte here is a null string and is not consumed
        v.String = KeepString(reinterpret_cast<const char*>(text), length);
        s.Position += length + 1;
      }
      break;
    }
    case pkComponentRef: {
      int32_t id;
      ReadBytes(s, &id, 4, what);
      // The zeroed value goes in now; EndRead writes the pointer once every component exists.
      SetProperty(c, p, v);
      // Id 0 stands for no reference: nothing is queued and the property stays null.
      if (id != 0) ComponentFixups.push_back({p, PropertyAddress(c, p), id, 0});
      return;
    }
    case pkPropertyRef: {
      int32_t id;
      ReadBytes(s, &id, 4, what);
      // The target property's position in its class's list, checked against that list only in
      // EndRead.
      int32_t index = ReadCount(s, what);
      uint8_t element;
      ReadBytes(s, &element, 1, what);
      v.PropertyRef.Index = element;
      SetProperty(c, p, v);
      if (id != 0) PropertyFixups.push_back({p, PropertyAddress(c, p), id, index});
      return;
    }
    case pkBinary: {
      int32_t size;
      ReadBytes(s, &size, 4, what);
      if (size > 0) {
        // Checked before allocating, so a huge declared size in a short stream fails without a
        // large allocation.
        if (size > s.Remaining()) Damaged("truncated binary data");
        v.Binary.Size = size;
        v.Binary.Data = AllocateBinaryData(size);
        ReadBytes(s, v.Binary.Data, size, what);
      }  // a size of 0 or less is an empty blob
      break;
    }
    default:
      Damaged("a value of an unknown kind");
  }
  SetProperty(c, p, v);
}

void TJBinaryReader::ReadNested(TJComponent* c, const TJProperty* p) {
  if (p->Kind == pkInlineComponent) {
    // Read with no owner list, so this property alone owns the result and must destroy it if the
    // class check fails.
    TJComponent* inner = ReadComponent(nullptr);
    try {
      CheckHeld(p, inner);
    } catch (...) {
      DestroyComponent(inner);
      throw;
    }
    TJPropertyValue v;
    v.Component = inner;
    SetProperty(c, p, v);
    return;
  }
  int32_t count = ReadCount(Main, "component list count");
  // Every component record takes at least two bytes: its class id and one
  // byte of presence bits.
  if (count > Main.Remaining() / 2) Damaged("a list count beyond the data");
  // The components are added to the list already held in the field, which is passed to
  // ReadComponent as their owner.
  auto* list = *static_cast<TJComponentList**>(PropertyAddress(c, p));
  // A component that fails the check is already in the list, so it goes when the owner is
  // destroyed.
  for (int32_t i = 0; i < count; ++i) CheckHeld(p, ReadComponent(list));
  SetProperty(c, p, TJPropertyValue{});
}

TJComponent* TJBinaryReader::ReadComponent(TJComponentList* owner) {
  // Decremented only on success; a throw abandons the whole read, so the count need not unwind.
  if (++Depth > MaxComponentDepth) Damaged("components nested too deeply");
  uint8_t classId = 0;
  ReadBytes(Main, &classId, 1, "main stream");
  const TJComponentInfo* info = GetInfoById(classId);
  if (!info) Damaged("unknown class id " + std::to_string(classId));
  // Created into its owner list when there is one, which is why the catch below destroys only
  // components without an owner.
  TJComponent* c = CreateComponent(*info, owner);
  try {
    AllComponents.push_back(c);
    TJPropertyList& props = GetProperties(c);
    std::vector<const TJProperty*> deferred;
    std::vector<bool>* presence = nullptr;
    if (Options.Presence) {
      presence = &(*Options.Presence)[c];
      presence->assign(props.Count, false);
    }
    // Each component's bits start on a fresh byte, so they take whole bytes and the next record
    // starts byte-aligned.
    Main.BitReaderBegin();
    for (int32_t i = 0; i < props.Count; ++i) {
      const TJProperty* p = props.Get(i);
      // Not-stored properties take no bit, so bit n of the stream is not always property n.
      if (p->NotStored) continue;
      bool present = false;
      if (!Main.ReadBit(present)) Damaged("truncated presence bits");
      if (!present) continue;
      if (presence) (*presence)[i] = true;
      // Nested records follow all the presence bits in the main stream, so reading one here would
      // interleave it with the remaining bits.
      if (p->Kind == pkComponentList || p->Kind == pkExpressionCode || p->Kind == pkInlineComponent)
        deferred.push_back(p);
      else
        ReadValue(c, p);
    }
    Main.BitReaderEnd();
    for (const TJProperty* p : deferred) ReadNested(c, p);
    // Only positive ids enter the table; a later component with the same id replaces the earlier
    // one.
    if (c->RefId > 0) RefIdTable[c->RefId] = c;
  } catch (...) {
    if (!owner) DestroyComponent(c);  // components in a list go with their owner
    throw;
  }
  --Depth;
  return c;
}

void TJBinaryReader::EndRead() {
  auto lookup = [this](int32_t id) -> TJComponent* {
    auto it = RefIdTable.find(id);
    return it == RefIdTable.end() ? nullptr : it->second;
  };
  // Runs only after the whole tree exists, so forward references resolve.
  for (const TFixup& f : ComponentFixups) {
    TJComponent* target = lookup(f.Id);
    // An id that names no component resolves to null, which CheckHeld accepts.
    CheckHeld(f.Property, target);
    *static_cast<TJComponent**>(f.Location) = target;
  }
  for (const TFixup& f : PropertyFixups) {
    auto* ref = static_cast<TJPropertyRef*>(f.Location);
    ref->Component = lookup(f.Id);
    ref->Property = nullptr;
    if (!ref->Component) continue;
    TJPropertyList& props = GetProperties(ref->Component);
    if (f.PropIndex >= props.Count) continue;  // no such property: the reference stays empty
    ref->Property = props.Get(f.PropIndex);
    int32_t elements = PropertyElementCount(ref->Property->Kind);
    // Kinds without selectable elements still allow element 0, the whole property; a vector allows
    // 0 to 2, a colour or rect 0 to 3.
    if (ref->Index >= (elements > 0 ? elements : 1))
      Damaged("a property reference to element " + std::to_string(ref->Index) + " of " +
              ref->Property->Name + ", which has " + std::to_string(elements) + " elements");
  }
  // Every RefId is 0 from here on, even ids no reference named: cloning
  // relies on it.
  if (!Options.KeepRefIds)
    for (TJComponent* c : AllComponents) c->RefId = 0;
}

TJComponent* TJBinaryReader::ReadProject() {
  BeginRead();
  TJComponent* root = ReadComponent(nullptr);
  // EndRead can fail after the whole tree is built; the root is then destroyed here.
  try {
    EndRead();
  } catch (...) {
    DestroyComponent(root);
    throw;
  }
  return root;
}

}  // namespace

TJComponent* ReadProjectBlock(const uint8_t* data, size_t size, std::string& error,
                              const TReadOptions& options) {
  // The stream works with int32 sizes, so a larger block is refused before the cast.
  if (size > INT32_MAX) {
    error = "project block is damaged: larger than 2 GiB";
    return nullptr;
  }
  TPresenceMap* presence = options.Presence;
  try {
    TJBinaryReader reader(data, static_cast<int32_t>(size), options);
    return reader.ReadProject();
  } catch (const TReadError& e) {
    error = e.Message;
    // The map may hold entries for components destroyed during the failed read.
    if (presence) presence->clear();
    return nullptr;
  }
}

bool EndsWithPayloadMagic(const std::vector<uint8_t>& image) {
  return image.size() >= 4 && std::memcmp(image.data() + image.size() - 4, PayloadMagic, 4) == 0;
}

// The image ends [payload, n bytes][n as int32][magic, 4 bytes]; size counts the payload and its
// length field. With 100 bytes and n = 20: available 96, size 24, offset 72, payload 72..91,
// length 92..95.
bool FindAppendedPayload(const std::vector<uint8_t>& image, size_t& offset, size_t& size) {
  if (image.size() < 8 || !EndsWithPayloadMagic(image)) return false;
  int32_t n;
  std::memcpy(&n, image.data() + image.size() - 8, 4);
  size_t available = image.size() - 4;  // everything before the magic
  // n + 4 must fit before the magic, so a negative or too large length is refused.
  if (n < 0 || static_cast<size_t>(n) + 4 > available) return false;
  size = static_cast<size_t>(n) + 4;
  offset = available - size;
  return true;
}

}  // namespace vanu
