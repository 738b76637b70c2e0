#include "tools/text/project_builder.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "core/registry.h"
#include "core/text.h"
#include "core/writer.h"
#include "expr/library.h"
#include "expr/variables.h"
#include "platform/files.h"
#include "tools/lang/expr_compiler.h"
#include "tools/names/did_you_mean.h"
#include "tools/names/property_path.h"
#include "tools/names/text_values.h"
#include "tools/reference/reference_table.h"
#include "tools/text/build_warnings.h"
#include "tools/text/scalar_position.h"
#include "tools/text/text_check.h"

namespace vanu {

namespace {

// Instructions all code of a project may compile to, library functions
// counted at every call and once more for their check. A generous bound on
// time and memory: a code list holds at most 65535.
constexpr int64_t MaxProjectInstructions = 1000000;

// Thrown with the complete message; caught by BuildProjectTree.
struct TTextError {
  std::string Message;
};

// Where a value stands: its component, its descriptor and the key's mark
// (used for values that have no position of their own, such as an empty one).
struct TSite {
  TJComponent* Component;
  const TJProperty* Property;
  YAML::Mark KeyMark;
};

// A component as written: its class and the map of its properties.
struct TComponentNode {
  const TJComponentInfo& Info;
  YAML::Node Properties;
};

struct TNamed {
  TJComponent* Component;
  YAML::Mark Mark;
};

// A reference is set once every component and name exists, so that it may
// name a component written later in the text.
struct TPendingReference {
  TSite Site;
  YAML::Node Value;
};

std::string Position(const YAML::Mark& mark) {
  if (mark.is_null()) return "1:1";  // an empty document has no position
  return std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1);
}

std::string Describe(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Map: return "a map";
    case YAML::NodeType::Sequence: return "a sequence";
    case YAML::NodeType::Scalar: return "'" + node.Scalar() + "'";
    default: return "nothing";
  }
}

bool IsName(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (char ch : text)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  return true;
}

// How many numbers a rect, colour or vector takes, and what they are.
std::string NumbersOf(TPropertyKind kind) {
  return std::to_string(PropertyElementCount(kind)) + " numbers" + (kind == pkColorF ? " from 0 to 1" : "");
}
const char* ElementsOf(TPropertyKind kind) {
  switch (kind) {
    case pkRectF: return "Left, Top, Right, Bottom";
    case pkColorF: return "red, green, blue, alpha";
    default: return "x, y, z";
  }
}

// What a value of each kind must look like, for messages.
std::string Expectation(TPropertyKind kind) {
  switch (kind) {
    case pkRectF:
    case pkColorF:
    case pkVector3F: return "a sequence of " + NumbersOf(kind) + " [" + ElementsOf(kind) + "]";
    case pkFloat: return "a number";
    case pkScalar: return "a number from 0 to 1";
    case pkString: return "a non-empty string";
    case pkComponentRef: return "the name of a component, or ~ for none";
    case pkInteger: return "an integer";
    case pkPropertyRef: return "a property reference Name.Property or Name.Property.element, a variable's name, or ~ for none";
    case pkComponentList: return "a sequence of components";
    case pkByte: return "an integer from 0 to 255";
    case pkInlineComponent: return "a component, or ~ for none";
    case pkBoolean: return "true, false or an integer from 0 to 255";
    case pkExpressionCode: return "source text, or a sequence of instruction components";
    case pkBinary: return "base64 text, or {File: path} naming a file beside the project";
  }
  return "";
}

// Base64 as YAML's !!binary writes it: whitespace between groups of four
// characters, at most two '=' at the end.
bool IsBase64(const std::string& text) {
  std::string compact;
  for (char ch : text)
    if (!std::isspace(static_cast<unsigned char>(ch))) compact += ch;
  if (compact.size() % 4 != 0) return false;
  size_t data = compact.find_last_not_of('=') + 1;
  if (compact.size() - data > 2) return false;
  for (size_t i = 0; i < data; ++i) {
    char ch = compact[i];
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '/') return false;
  }
  return true;
}

class TProjectBuilder {
 public:
  TProjectBuilder(const std::string& text, const std::string& fileName, TBuiltProject& project)
      : Text(text), FileName(fileName), BaseDir(std::filesystem::path(fileName).parent_path()), Project(project) {}

  void Build(const YAML::Node& document);

 private:
  const std::string& Text;
  std::string FileName;
  std::filesystem::path BaseDir;
  TBuiltProject& Project;
  std::unordered_map<std::string, TNamed> Names;
  std::unordered_map<int32_t, YAML::Mark> RefIds;
  std::vector<TPendingReference> References;
  std::vector<TPendingReference> Sources;  // code written as source text
  std::vector<TWrittenComponent> Written;   // every component, in text order
  int32_t Depth = 0;                        // components being filled, one inside the other

  [[noreturn]] void Fail(const YAML::Mark& mark, const std::string& what) const {
    throw TTextError{FileName + ":" + Position(mark) + ": " + what};
  }
  [[noreturn]] [[gnu::noinline]] void RefuseTag(const TJComponent* c, const std::string& name,
                                                const YAML::Node& value) const;
  [[noreturn]] void Expected(const TSite& site, const YAML::Node& node, const std::string& what) const {
    Fail(node.IsNull() ? site.KeyMark : node.Mark(),
         SiteName(site) + ": expected " + what + ", got " + Describe(node));
  }
  static std::string SiteName(const TSite& site) {
    return std::string(site.Component->Info->Name) + "." + site.Property->Name;
  }

  TComponentNode ClassOf(const YAML::Node& node) const;
  void RefuseSecondKey(const YAML::Node& node) const;
  void CheckHeld(const TSite& site, const TJComponent* c, const YAML::Node& node) const;
  void BuildComponents(const TSite& site, const YAML::Node& sequence);
  void BuildInline(const TSite& site, const YAML::Node& node);
  void Fill(TJComponent* c, const YAML::Node& properties, const YAML::Mark& mark);
  [[gnu::noinline]] size_t Record(TJComponent* c, const YAML::Mark& mark, int32_t propertyCount);
  void NameComponent(TJComponent* c, const YAML::Node& key, const YAML::Node& value);
  void SetValue(const TSite& site, const YAML::Node& value);
  TJPropertyValue ReadValue(const TSite& site, const YAML::Node& value);
  std::string ReadScalar(const TSite& site, const YAML::Node& node, TPropertyKind kind) const;
  float ReadFloat(const TSite& site, const YAML::Node& node, TPropertyKind kind) const;
  int64_t ReadInteger(const TSite& site, const YAML::Node& node, TPropertyKind kind, int64_t lowest,
                      int64_t highest) const;
  int64_t ReadNamedValue(const TSite& site, const YAML::Node& node, const TEnumeration& names) const;
  void ReadFloats(const TSite& site, const YAML::Node& node, TJPropertyValue& v) const;
  TJBinary ReadBinary(const TSite& site, const YAML::Node& node) const;
  void CheckRefId(const TSite& site, const YAML::Node& node, int32_t id);
  void Resolve(const TPendingReference& reference) const;
  void CompileSources() const;
  void CountInstructions(const TPendingReference& code, int64_t total) const;
  [[noreturn]] void FailInCode(const TPendingReference& code, const TCodeError& error) const;
  const TNamed& Lookup(const TSite& site, const YAML::Node& node, const std::string& name) const;
};

void TProjectBuilder::Build(const YAML::Node& document) {
  TComponentNode root = ClassOf(document);
  Project.Root = CreateComponent(root.Info, nullptr);
  Fill(Project.Root, root.Properties, document.Mark());
  for (const auto& [name, named] : Names) Project.Names[name] = named.Component;
  // `App` names the root, in references as in code, unless a component
  // carries that name.
  Names.emplace("App", TNamed{Project.Root, document.Mark()});
  for (const TPendingReference& reference : References) Resolve(reference);
  CompileSources();
  for (const TBuildWarning& warning : FindBuildWarnings(Written))
    Project.Warnings.push_back(FileName + ":" + std::to_string(warning.Line) + ": warning: " + warning.Message);
}

// A component is written as a map with one key, its class name, whose value
// holds its properties.
TComponentNode TProjectBuilder::ClassOf(const YAML::Node& node) const {
  if (node.IsMap() && node.size() > 1) RefuseSecondKey(node);
  if (!node.IsMap() || node.size() != 1)
    Fail(node.Mark(), "expected a component: a map with one key, the class name (for example LogicalGroup: {}), got " +
                          Describe(node));
  auto entry = node.begin();
  const YAML::Node key = entry->first;  // the iterator hands out a temporary pair
  const TJComponentInfo* info = key.IsScalar() ? GetInfoByName(key.Scalar().c_str()) : nullptr;
  if (!info)
    Fail(key.Mark(), "unknown class " + Describe(key) +
                         (key.IsScalar() ? DidYouMean(key.Scalar(), RegisteredClassNames()) : ""));
  TComponentNode component{*info, entry->second};
  if (!component.Properties.IsMap() && !component.Properties.IsNull())
    Fail(component.Properties.Mark(), std::string("expected the properties of ") + info->Name + " as a map, got " +
                                          Describe(component.Properties));
  return component;
}

// A property indented as far as its component's class name becomes a second
// key beside it; say so where that key stands.
void TProjectBuilder::RefuseSecondKey(const YAML::Node& node) const {
  auto entry = node.begin();
  const YAML::Node first = entry->first;
  const YAML::Node second = (++entry)->first;
  if (!first.IsScalar() || !second.IsScalar() || !GetInfoByName(first.Scalar().c_str())) return;
  Fail(second.Mark(), "expected a component: a map with one key, the class name; '" + second.Scalar() +
                          "' stands beside '" + first.Scalar() + "' as a second key: indent the properties of " +
                          first.Scalar() + " under it");
}

void TProjectBuilder::CheckHeld(const TSite& site, const TJComponent* c, const YAML::Node& node) const {
  const TJProperty& p = *site.Property;
  if (!p.CanHold || p.CanHold(c)) return;
  if (p.Kind == pkComponentRef)
    Fail(node.Mark(), SiteName(site) + " names '" + node.Scalar() + "', " + WithArticle(c->Info->Name) +
                          "; it must name " + WithArticle(HeldClassName(p)));
  Fail(node.Mark(), SiteName(site) + " holds " + HeldClassName(p) + " components; " + c->Info->Name + " is not one");
}

void TProjectBuilder::BuildComponents(const TSite& site, const YAML::Node& sequence) {
  if (sequence.IsNull()) return;  // an empty list
  if (site.Property->Kind == pkExpressionCode && sequence.IsScalar()) {
    Sources.push_back({site, sequence});  // compiled once every name exists
    return;
  }
  if (!sequence.IsSequence()) Expected(site, sequence, Expectation(site.Property->Kind));
  auto* list = *static_cast<TJComponentList**>(PropertyAddress(site.Component, site.Property));
  for (const YAML::Node& element : sequence) {
    TComponentNode component = ClassOf(element);
    TJComponent* c = CreateComponent(component.Info, list);  // owned by the list from here on
    CheckHeld(site, c, element);
    Fill(c, component.Properties, element.Mark());
  }
}

void TProjectBuilder::BuildInline(const TSite& site, const YAML::Node& node) {
  if (node.IsNull()) return;
  TComponentNode component = ClassOf(node);
  TJPropertyValue value;
  value.Component = CreateComponent(component.Info, nullptr);
  SetProperty(site.Component, site.Property, value);  // owned by its holder from here on
  CheckHeld(site, value.Component, node);
  Fill(value.Component, component.Properties, node.Mark());
}

// Components nest no deeper than the player reads; aliases can make a
// short text nest deeply.
// `Code: !Score` is a YAML tag on an empty value, not text: it is refused
// rather than built as empty code. YAML's own tags (!!binary) are fine.
bool IsForeignTag(const std::string& tag) {
  return !tag.empty() && tag != "?" && tag != "!" && tag.rfind("tag:yaml.org,2002:", 0) != 0;
}

// Out of line: Fill recurses as deep as components nest, so its frame
// stays small.
void TProjectBuilder::RefuseTag(const TJComponent* c, const std::string& name, const YAML::Node& value) const {
  Fail(value.Mark(), std::string(c->Info->Name) + "." + name + ": " + value.Tag() +
                         " is a YAML tag, which project text does not use; quote a value that starts with !");
}

void TProjectBuilder::Fill(TJComponent* c, const YAML::Node& properties, const YAML::Mark& mark) {
  if (++Depth > MaxComponentDepth)
    Fail(mark, "components nest more than " + std::to_string(MaxComponentDepth) + " deep here; the player reads no deeper");
  TJPropertyList& props = GetProperties(c);
  std::vector<bool>& presence = Project.Presence[c];
  presence.assign(props.Count, false);
  const size_t written = Record(c, mark, props.Count);
  std::unordered_map<std::string, YAML::Mark> seen;
  for (const auto& entry : properties) {
    const YAML::Node& key = entry.first;
    const std::string name = key.IsScalar() ? key.Scalar() : "";
    auto [first, isNew] = seen.emplace(name, key.Mark());
    if (!isNew)
      Fail(key.Mark(), std::string(c->Info->Name) + "." + name + " is given twice (first at " +
                           Position(first->second) + ")");
    if (name == "Name") {
      NameComponent(c, key, entry.second);
      continue;
    }
    const TJProperty* p = FindProperty(c, name);
    if (!p)
      Fail(key.Mark(), std::string(c->Info->Name) + " has no property " + Describe(key) +
                           DidYouMean(name, PropertyNames(c)));
    if (p->NotStored)
      Fail(key.Mark(), std::string(c->Info->Name) + "." + name + " is a run-time value; a project cannot set it");
    if (IsForeignTag(entry.second.Tag())) RefuseTag(c, name, entry.second);
    // A block cannot hold an empty inline component: ~ leaves it unset.
    presence[p->PropIndex] = p->Kind != pkInlineComponent || !entry.second.IsNull();
    Written[written].PropertyLines[p->PropIndex] = key.Mark().line + 1;
    SetValue(TSite{c, p, key.Mark()}, entry.second);
  }
  --Depth;
}

// Notes where the text writes c, for the warnings; returns its index in Written.
size_t TProjectBuilder::Record(TJComponent* c, const YAML::Mark& mark, int32_t propertyCount) {
  Written.push_back({c, mark.is_null() ? 1 : mark.line + 1, std::vector<int32_t>(propertyCount, 0)});
  return Written.size() - 1;
}

void TProjectBuilder::NameComponent(TJComponent* c, const YAML::Node& key, const YAML::Node& value) {
  const std::string name = value.IsScalar() ? value.Scalar() : "";
  const YAML::Mark mark = value.IsNull() ? key.Mark() : value.Mark();
  if (!IsName(name))
    Fail(mark, "expected a name of letters, digits and '_' that does not start with a digit, got " +
                   Describe(value));
  auto [named, isNew] = Names.emplace(name, TNamed{c, mark});
  if (!isNew)
    Fail(mark, "the name '" + name + "' is already taken by the component at " + Position(named->second.Mark));
}

void TProjectBuilder::SetValue(const TSite& site, const YAML::Node& value) {
  switch (site.Property->Kind) {
    case pkComponentRef:
    case pkPropertyRef:
      References.push_back({site, value});
      return;
    case pkComponentList:
    case pkExpressionCode:
      BuildComponents(site, value);
      return;
    case pkInlineComponent:
      BuildInline(site, value);
      return;
    default:
      SetProperty(site.Component, site.Property, ReadValue(site, value));
  }
}

TJPropertyValue TProjectBuilder::ReadValue(const TSite& site, const YAML::Node& value) {
  const TPropertyKind kind = site.Property->Kind;
  TJPropertyValue v;
  switch (kind) {
    case pkFloat:
    case pkScalar:
      v.Float = ReadFloat(site, value, kind);
      break;
    case pkRectF:
    case pkColorF:
    case pkVector3F:
      ReadFloats(site, value, v);
      break;
    case pkString: {
      const std::string text = ReadScalar(site, value, kind);
      // The block ends a string at its first zero byte and cannot hold an empty one.
      if (text.empty() || text.find('\0') != std::string::npos) Expected(site, value, Expectation(kind));
      v.String = KeepString(text.data(), text.size());
      break;
    }
    case pkInteger:
      v.Integer = static_cast<int32_t>(ReadInteger(site, value, kind, INT32_MIN, INT32_MAX));
      if (site.Property->PropIndex == 0) CheckRefId(site, value, v.Integer);
      break;
    case pkByte:
    case pkBoolean: {
      const std::string text = value.IsScalar() ? value.Scalar() : "";
      if (kind == pkBoolean && (text == "true" || text == "false"))
        v.Byte = text == "true" ? 255 : 0;
      else
        v.Byte = static_cast<uint8_t>(ReadInteger(site, value, kind, 0, 255));
      break;
    }
    case pkBinary:
      v.Binary = ReadBinary(site, value);
      break;
    default:
      break;
  }
  return v;
}

std::string TProjectBuilder::ReadScalar(const TSite& site, const YAML::Node& node, TPropertyKind kind) const {
  if (!node.IsScalar()) Expected(site, node, Expectation(kind));
  return node.Scalar();
}

float TProjectBuilder::ReadFloat(const TSite& site, const YAML::Node& node, TPropertyKind kind) const {
  float value = 0;
  if (!ParseFloat(ReadScalar(site, node, kind), value)) Expected(site, node, Expectation(kind));
  // Scalars and colours are stored as bytes of 0..255.
  if ((kind == pkScalar || kind == pkColorF) && !(value >= 0 && value <= 1)) Expected(site, node, Expectation(kind));
  return value;
}

int64_t TProjectBuilder::ReadInteger(const TSite& site, const YAML::Node& node, TPropertyKind kind, int64_t lowest,
                                     int64_t highest) const {
  // Properties whose values have names take a name as well as the number.
  if (const TEnumeration* names = FindEnumeration(site.Component->Info->Name, site.Property->Name))
    if (node.IsScalar() && IsName(node.Scalar())) return ReadNamedValue(site, node, *names);
  int64_t value = 0;
  if (!ParseInteger(ReadScalar(site, node, kind), value) || value < lowest || value > highest)
    Expected(site, node, Expectation(kind));
  return value;
}

int64_t TProjectBuilder::ReadNamedValue(const TSite& site, const YAML::Node& node, const TEnumeration& names) const {
  const TEnumValue* named = FindEnumValue(names, node.Scalar());
  if (!named)
    Fail(node.Mark(), SiteName(site) + ": unknown name '" + node.Scalar() + "'; the names are " + ListEnumNames(names) +
                          ", or give the number");
  return named->Value;
}

// Rects, colours and vectors: their floats in storage order.
void TProjectBuilder::ReadFloats(const TSite& site, const YAML::Node& node, TJPropertyValue& v) const {
  const TPropertyKind kind = site.Property->Kind;
  const int32_t count = PropertyElementCount(kind);
  if (!node.IsSequence()) Expected(site, node, Expectation(kind));
  if (node.size() != static_cast<size_t>(count))
    Fail(node.Mark(), SiteName(site) + " takes " + NumbersOf(kind) + " (" + ElementsOf(kind) + "); this gives " +
                          std::to_string(node.size()));
  float values[4] = {};
  for (int32_t i = 0; i < count; ++i) {
    const YAML::Node element = node[i];
    if (!element.IsScalar() || !ParseFloat(element.Scalar(), values[i]) ||
        (kind == pkColorF && !(values[i] >= 0 && values[i] <= 1)))
      Expected(site, element, Expectation(kind));
  }
  std::memcpy(v.Bytes, values, sizeof(float) * count);
}

TJBinary TProjectBuilder::ReadBinary(const TSite& site, const YAML::Node& node) const {
  std::vector<uint8_t> bytes;
  if (node.IsScalar()) {
    // YAML reads a plain true or off as a boolean, even where it happens to
    // spell base64.
    bool boolean = false;
    if (node.Tag() == "?" && YAML::convert<bool>::decode(node, boolean))
      Fail(node.Mark(), SiteName(site) + ": expected " + Expectation(pkBinary) + ", got the boolean " +
                            Describe(node) + " (quote base64 text that reads as a boolean)");
    if (!IsBase64(node.Scalar())) Expected(site, node, Expectation(pkBinary));
    std::vector<unsigned char> decoded = YAML::DecodeBase64(node.Scalar());
    bytes.assign(decoded.begin(), decoded.end());
  } else if (node.IsMap() && node.size() == 1 && node["File"] && node["File"].IsScalar()) {
    const std::filesystem::path path = BaseDir / node["File"].Scalar();
    std::string why;
    if (!ReadFileBytes(path.string(), bytes, why))
      Fail(node["File"].Mark(), SiteName(site) + ": cannot read the file '" + path.string() + "': it " + why);
    Project.Files.push_back(path.string());
  } else {
    Expected(site, node, Expectation(pkBinary));
  }
  if (bytes.size() > INT32_MAX) Fail(node.Mark(), SiteName(site) + ": binary data larger than 2 GiB");
  TJBinary blob{static_cast<int32_t>(bytes.size()), nullptr};
  if (blob.Size > 0) {
    blob.Data = AllocateBinaryData(bytes.size());
    std::memcpy(blob.Data, bytes.data(), bytes.size());
  }
  return blob;
}

// RefIds name components in the block; two components with one id would make
// references to it ambiguous, and a negative id is never written.
void TProjectBuilder::CheckRefId(const TSite& site, const YAML::Node& node, int32_t id) {
  if (id < 0) Expected(site, node, "a RefId of 0 or more");
  if (id == 0) return;
  auto [carrier, isNew] = RefIds.emplace(id, node.Mark());
  if (!isNew)
    Fail(node.Mark(), "RefId " + std::to_string(id) + " is already carried by the component at " +
                          Position(carrier->second));
}

const TNamed& TProjectBuilder::Lookup(const TSite& site, const YAML::Node& node, const std::string& name) const {
  auto named = Names.find(name);
  if (named == Names.end()) {
    std::vector<std::string> known;
    for (const auto& [knownName, component] : Names) known.push_back(knownName);
    Fail(node.Mark(), SiteName(site) + ": no component is named '" + name + "'" + DidYouMean(name, known));
  }
  return named->second;
}

void TProjectBuilder::Resolve(const TPendingReference& reference) const {
  const TSite& site = reference.Site;
  const YAML::Node& node = reference.Value;
  const TPropertyKind kind = site.Property->Kind;
  TJPropertyValue v;
  if (!node.IsNull()) {
    const std::string text = ReadScalar(site, node, kind);
    if (kind == pkComponentRef) {
      v.Component = Lookup(site, node, text).Component;
      CheckHeld(site, v.Component, node);
    } else {
      // Name.Property, Name.Property.element, or a variable's bare name,
      // which stands for its value as in code.
      const size_t dot = text.find('.');
      const size_t secondDot = dot == std::string::npos ? dot : text.find('.', dot + 1);
      const std::string targetName = text.substr(0, dot);
      TJComponent* target = Lookup(site, node, targetName).Component;
      std::string property = text.substr(dot + 1, secondDot - dot - 1);
      if (dot == std::string::npos) {
        auto* variable = dynamic_cast<TDefineVariable*>(target);
        if (!variable) Expected(site, node, Expectation(kind));
        property = variable->ValueKind == vkInteger ? "IntValue" : "Value";
      }
      const std::string element = secondDot == std::string::npos ? "" : text.substr(secondDot + 1);
      const std::string fault = ResolvePropertyPath(target, targetName, property,
                                                    secondDot == std::string::npos ? nullptr : &element, v.PropertyRef);
      if (!fault.empty()) Fail(node.Mark(), SiteName(site) + ": " + fault);
    }
  }
  SetProperty(site.Component, site.Property, v);
}

// Code written as source text is compiled once every component is named:
// the libraries first, since any code may call their functions.
void TProjectBuilder::CompileSources() const {
  const TComponentLookup lookup = [this](const std::string& name) -> TJComponent* {
    auto named = Names.find(name);
    return named != Names.end() ? named->second.Component : nullptr;
  };
  auto isLibrary = [](const TPendingReference& code) { return dynamic_cast<TJLibrary*>(code.Site.Component); };
  TCodeLibrary library;
  TCodeError error;
  std::vector<std::pair<const TPendingReference*, int32_t>> libraries;
  for (const TPendingReference& code : Sources) {
    if (!isLibrary(code)) continue;
    int32_t number = 0;
    if (!library.AddSource(code.Value.Scalar(), number, error)) FailInCode(code, error);
    libraries.push_back({&code, number});
  }
  for (auto [code, number] : libraries) {
    if (!library.CheckSource(number, lookup, error)) FailInCode(*code, error);
    CountInstructions(*code, library.CheckedLength());
  }
  int64_t compiled = 0;
  for (const TPendingReference& code : Sources) {
    if (isLibrary(code)) continue;
    auto* list = *static_cast<TJComponentList**>(PropertyAddress(code.Site.Component, code.Site.Property));
    if (!CompileExpressionSource(code.Value.Scalar(), lookup, &library, list, error)) FailInCode(code, error);
    compiled += list->Count;
    CountInstructions(code, library.CheckedLength() + compiled);
  }
}

// Each list is held to 65535 instructions as it grows; this holds the whole
// project, where every call inlines a function once more, and the checks of
// the library functions, to a budget.
void TProjectBuilder::CountInstructions(const TPendingReference& code, int64_t total) const {
  if (total > MaxProjectInstructions)
    Fail(code.Value.Mark(), SiteName(code.Site) + ": the project's code compiles to more than " +
                                std::to_string(MaxProjectInstructions) +
                                " instructions in all by here (a function counts at every call)");
}

// The position inside the source text, mapped to the file's.
void TProjectBuilder::FailInCode(const TPendingReference& code, const TCodeError& error) const {
  const YAML::Mark mark = code.Value.Mark();
  const TSourcePosition at =
      ScalarCharacterPosition(Text, TScalarMark{static_cast<size_t>(mark.pos), mark.line, mark.column},
                              code.Value.Scalar(), error.Position);
  throw TTextError{FileName + ":" + std::to_string(at.Line) + ":" + std::to_string(at.Column) + ": " +
                   SiteName(code.Site) + ": " + error.Message};
}

}  // namespace

bool BuildProjectTree(const std::string& text, const std::string& fileName, TBuiltProject& project,
                      std::string& error) {
  project = TBuiltProject{};
  try {
    TTextFault fault;
    if (!CheckProjectText(text, fault)) {
      error = fileName + ":" + std::to_string(fault.Line) + ":" + std::to_string(fault.Column) + ": " + fault.Message;
      return false;
    }
    YAML::Node document = YAML::Load(text);
    TProjectBuilder(text, fileName, project).Build(document);
    return true;
  } catch (const YAML::DeepRecursion& e) {
    // The reader's own limit, which it reports as "bad file".
    error = fileName + ":" + Position(e.mark) +
            ": nested deeper than the YAML reader follows; components nest at most " +
            std::to_string(MaxComponentDepth) + " deep";
  } catch (const YAML::ParserException& e) {
    // The reader's own words for a tab or a misplaced line are cryptic.
    const TTextFault fault =
        e.mark.is_null() ? TTextFault{1, 1, e.msg} : ExplainReaderError(text, e.mark.line, e.mark.column, e.msg);
    error = fileName + ":" + std::to_string(fault.Line) + ":" + std::to_string(fault.Column) + ": " + fault.Message;
  } catch (const YAML::Exception& e) {
    error = fileName + ":" + Position(e.mark) + ": " + e.msg;
  } catch (const TTextError& e) {
    error = e.Message;
  } catch (const std::bad_alloc&) {
    error = fileName + ": out of memory while building the project";
  }
  DestroyComponent(project.Root);
  project = TBuiltProject{};
  return false;
}

bool BuildProjectBlock(const std::string& text, const std::string& fileName, std::vector<uint8_t>& block,
                       std::string& error, std::vector<std::string>* warnings, std::vector<std::string>* files) {
  TBuiltProject project;
  if (!BuildProjectTree(text, fileName, project, error)) return false;
  if (warnings) *warnings = project.Warnings;
  if (files) *files = project.Files;
  block = WriteProjectBlock(project.Root, &project.Presence);
  DestroyComponent(project.Root);
  if (block.empty()) {
    error = fileName + ": a list holds more than " + std::to_string(MaxListCount) +
            " components, more than a project block can count";
    return false;
  }
  return true;
}

}  // namespace vanu
