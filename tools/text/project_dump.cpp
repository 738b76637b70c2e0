#include "tools/text/project_dump.h"

#include <yaml-cpp/yaml.h>

#include <cstring>
#include <unordered_map>

#include "core/reader.h"
#include "core/registry.h"
#include "tools/names/text_values.h"
#include "tools/reference/reference_table.h"

namespace vanu {

namespace {

struct TDumpError {
  std::string Message;
};

// Visits c and every component it owns, pre-order.
template <class F>
void ForEachComponent(TJComponent* c, const F& visit) {
  visit(c);
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    void* storage = PropertyAddress(c, p);
    if (p->Kind == pkComponentList || p->Kind == pkExpressionCode) {
      auto* list = *static_cast<TJComponentList**>(storage);
      for (int32_t j = 0; j < list->Count; ++j) ForEachComponent(list->Get(j), visit);
    } else if (p->Kind == pkInlineComponent) {
      if (auto* inner = *static_cast<TJComponent**>(storage)) ForEachComponent(inner, visit);
    }
  }
}

// Whether YAML can carry the string unchanged: UTF-8 of Unicode scalar values
// other than the noncharacters, which the emitter replaces.
bool IsYamlText(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    const int follow = *s < 0x80 ? 0 : (*s & 0xE0) == 0xC0 ? 1 : (*s & 0xF0) == 0xE0 ? 2 : (*s & 0xF8) == 0xF0 ? 3 : -1;
    if (follow < 0) return false;
    uint32_t code = follow == 0 ? *s : *s & (0x3F >> follow);
    ++s;
    for (int i = 0; i < follow; ++i, ++s) {
      if ((*s & 0xC0) != 0x80) return false;
      code = (code << 6) | (*s & 0x3F);
    }
    constexpr uint32_t Smallest[] = {0, 0x80, 0x800, 0x10000};  // shorter forms are overlong
    if (code < Smallest[follow] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return false;
  }
  return true;
}

// Multi-line text (shader sources, mostly) reads best as a literal block,
// as its author wrote it. Only text a literal block gives back unchanged
// goes there: printable ASCII lines (tabs allowed), the last ending in one
// line break, the first starting with neither a blank nor a line break, and
// no line of blanks only, which the block's indentation would swallow.
bool FitsLiteralBlock(const char* text) {
  const size_t n = std::strlen(text);
  if (n < 2 || text[n - 1] != '\n' || text[n - 2] == '\n') return false;
  if (text[0] == ' ' || text[0] == '\t' || text[0] == '\n') return false;
  size_t length = 0;  // of the line so far
  bool blank = true;  // the line so far holds blanks only
  for (const char* s = text; *s; ++s) {
    const auto c = static_cast<unsigned char>(*s);
    if (c == '\n') {
      if (length > 0 && blank) return false;
      length = 0;
      blank = true;
      continue;
    }
    if (c != '\t' && (c < 0x20 || c >= 0x7F)) return false;
    ++length;
    if (c != ' ' && c != '\t') blank = false;
  }
  return true;
}

class TProjectDumper {
 public:
  TProjectDumper(TJComponent* root, const TPresenceMap& presence) : Presence(presence) { NameReferenced(root); }

  std::string Dump(TJComponent* root) {
    Out.SetIndent(2);
    EmitComponent(root);
    return std::string(Out.c_str()) + "\n";
  }

 private:
  const TPresenceMap& Presence;
  std::unordered_map<const TJComponent*, std::string> Names;
  YAML::Emitter Out;

  void NameReferenced(TJComponent* root);
  bool IsPresent(const TJComponent* c, const TJProperty* p) const;
  bool IsCompact(TJComponent* c) const;
  void EmitComponent(TJComponent* c);
  void EmitValue(TJComponent* c, const TJProperty* p);
  void EmitFloats(const float* values, int32_t count);
  void EmitNumber(const TJComponent* c, const TJProperty* p, int32_t value);
  std::string PropertyReferenceText(TJComponent* c, const TJProperty* p) const;
};

// Names follow the class and the block's RefId, which a read block keeps
// for every referenced component: unique, and stable from dump to dump.
void TProjectDumper::NameReferenced(TJComponent* root) {
  ForEachComponent(root, [this](TJComponent* c) {
    TJPropertyList& props = GetProperties(c);
    for (int32_t i = 0; i < props.Count; ++i) {
      const TJProperty* p = props.Get(i);
      if (p->Kind != pkComponentRef && p->Kind != pkPropertyRef) continue;
      auto* target = *static_cast<TJComponent**>(PropertyAddress(c, p));
      if (target) Names[target] = std::string(target->Info->Name) + "_" + std::to_string(target->RefId);
    }
  });
}

bool TProjectDumper::IsPresent(const TJComponent* c, const TJProperty* p) const {
  auto bits = Presence.find(c);
  if (bits == Presence.end() || !bits->second[p->PropIndex]) return false;
  // A present string may read as none (a zero byte), which the block cannot write back.
  return p->Kind != pkString || *static_cast<const char**>(PropertyAddress(const_cast<TJComponent*>(c), p));
}

// Small components of plain values go on one line: instruction lists read
// like code that way.
bool TProjectDumper::IsCompact(TJComponent* c) const {
  TJPropertyList& props = GetProperties(c);
  int32_t present = 0;
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (!IsPresent(c, p)) continue;
    ++present;
    switch (p->Kind) {
      case pkString: case pkComponentList: case pkInlineComponent: case pkExpressionCode: case pkBinary:
        return false;
      default:
        break;
    }
  }
  return present + static_cast<int32_t>(Names.count(c)) <= 4;
}

void TProjectDumper::EmitComponent(TJComponent* c) {
  Out << YAML::BeginMap << YAML::Key << c->Info->Name << YAML::Value;
  if (IsCompact(c)) Out << YAML::Flow;
  Out << YAML::BeginMap;
  auto name = Names.find(c);
  if (name != Names.end()) Out << YAML::Key << "Name" << YAML::Value << name->second;
  TJPropertyList& props = GetProperties(c);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    if (!IsPresent(c, p)) continue;
    Out << YAML::Key << p->Name << YAML::Value;
    EmitValue(c, p);
  }
  Out << YAML::EndMap << YAML::EndMap;
}

void TProjectDumper::EmitFloats(const float* values, int32_t count) {
  Out << YAML::Flow << YAML::BeginSeq;
  for (int32_t i = 0; i < count; ++i) Out << FormatFloat(values[i]);
  Out << YAML::EndSeq;
}

// A value with a name is written by its name, any other by its number.
void TProjectDumper::EmitNumber(const TJComponent* c, const TJProperty* p, int32_t value) {
  const TEnumeration* names = FindEnumeration(c->Info->Name, p->Name);
  const TEnumValue* named = names ? FindEnumValue(*names, value) : nullptr;
  if (named)
    Out << named->Name;
  else
    Out << value;
}

void TProjectDumper::EmitValue(TJComponent* c, const TJProperty* p) {
  void* storage = PropertyAddress(c, p);
  switch (p->Kind) {
    case pkFloat:
    case pkScalar:
      Out << FormatFloat(*static_cast<float*>(storage));
      break;
    case pkRectF:
    case pkColorF:
    case pkVector3F:
      EmitFloats(static_cast<float*>(storage), PropertyElementCount(p->Kind));
      break;
    case pkString: {
      const char* text = *static_cast<const char**>(storage);
      if (!IsYamlText(text))
        throw TDumpError{std::string(c->Info->Name) + "." + p->Name +
                         " holds a string that is not UTF-8 text free of noncharacters, which project text cannot carry"};
      if (FitsLiteralBlock(text))  // the block's own last line break stands for the text's
        Out << YAML::Literal << std::string(text, std::strlen(text) - 1);
      else
        Out << YAML::DoubleQuoted << text;
      break;
    }
    case pkComponentRef: {
      auto* target = *static_cast<TJComponent**>(storage);
      if (target)
        Out << Names.at(target);
      else
        Out << YAML::Null;
      break;
    }
    case pkPropertyRef:
      if (static_cast<TJPropertyRef*>(storage)->Component)
        Out << PropertyReferenceText(c, p);
      else
        Out << YAML::Null;
      break;
    case pkInteger:
      EmitNumber(c, p, *static_cast<int32_t*>(storage));
      break;
    case pkByte:
      EmitNumber(c, p, *static_cast<uint8_t*>(storage));
      break;
    case pkBoolean: {
      const uint8_t b = *static_cast<uint8_t*>(storage);
      if (b == 0 || b == 255)
        Out << (b != 0);
      else
        Out << static_cast<int>(b);
      break;
    }
    case pkComponentList:
    case pkExpressionCode: {
      auto* list = *static_cast<TJComponentList**>(storage);
      if (list->Count == 0) Out << YAML::Flow;
      Out << YAML::BeginSeq;
      for (int32_t i = 0; i < list->Count; ++i) EmitComponent(list->Get(i));
      Out << YAML::EndSeq;
      break;
    }
    case pkInlineComponent:
      if (auto* inner = *static_cast<TJComponent**>(storage))
        EmitComponent(inner);
      else
        Out << YAML::Null;
      break;
    case pkBinary: {
      const auto* blob = static_cast<TJBinary*>(storage);
      Out << YAML::Binary(blob->Data, blob->Size > 0 ? static_cast<size_t>(blob->Size) : 0);
      break;
    }
  }
}

// Name.Property, with the element when the property has several.
std::string TProjectDumper::PropertyReferenceText(TJComponent* c, const TJProperty* p) const {
  const auto* ref = static_cast<TJPropertyRef*>(PropertyAddress(c, p));
  if (!ref->Property)
    throw TDumpError{std::string(c->Info->Name) + "." + p->Name + " refers to a property that " +
                     ref->Component->Info->Name + " does not have"};
  std::string text = Names.at(ref->Component) + "." + ref->Property->Name;
  int32_t count = 0;
  const char* const* elements = ElementNames(ref->Property->Kind, count);
  if (elements && ref->Index < count) text += std::string(".") + elements[ref->Index];
  return text;
}

}  // namespace

bool DumpProjectBlock(const uint8_t* data, size_t size, std::string& text, std::string& error) {
  TPresenceMap presence;
  TJComponent* root = ReadProjectBlock(data, size, error, TReadOptions{true, &presence});
  if (!root) return false;
  bool dumped = true;
  try {
    text = TProjectDumper(root, presence).Dump(root);
  } catch (const TDumpError& e) {
    error = e.Message;
    dumped = false;
  }
  DestroyComponent(root);
  return dumped;
}

}  // namespace vanu
