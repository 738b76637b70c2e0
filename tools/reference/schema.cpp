/*
 * Writes a draft-07 JSON Schema of project text to a stream. PrintSchema emits a "component"
 * definition that accepts a map with exactly one key, a class name from PlayerClasses, whose value
 * refers to that class's own definition. PrintClass then writes each class definition from the
 * registry's stored properties. ValueSchema turns each property's kind into the JSON shape project
 * text uses, taking value names from the reference table. Description adds the table's meaning,
 * unit and value names as hover text.
 */
#include "tools/reference/schema.h"

#include <string>
#include <vector>

#include "core/registry.h"
#include "tools/reference/reference.h"
#include "tools/reference/reference_table.h"

namespace vanu {

namespace {

// A JSON string literal.
std::string Quote(const std::string& text) {
  // Only quote and backslash are escaped; any control character below 0x20 becomes a space, so a
  // tab or newline in a note reads as a space.
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') {
      quoted += '\\';
      quoted += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      quoted += ' ';
    } else {
      quoted += ch;
    }
  }
  return quoted + "\"";
}

constexpr const char* NameSchema = R"({"type": "string", "pattern": "^[A-Za-z_][A-Za-z0-9_]*$"})";
constexpr const char* Nothing = R"({"type": "null"})";

// minItems and maxItems are both count, so Numbers(4, true) requires exactly four numbers, each
// from 0 to 1.
std::string Numbers(int count, bool unit) {
  const std::string item = unit ? R"({"type": "number", "minimum": 0, "maximum": 1})" : R"({"type": "number"})";
  const std::string n = std::to_string(count);
  return R"({"type": "array", "minItems": )" + n + R"(, "maxItems": )" + n + R"(, "items": )" + item + "}";
}

std::string AnyOf(const std::vector<std::string>& schemas) {
  std::string text = R"({"anyOf": [)";
  // The separator goes before every item but the first, so {A, B} gives {"anyOf": [A, B]}.
  for (size_t i = 0; i < schemas.size(); ++i) text += (i ? ", " : "") + schemas[i];
  return text + "]}";
}

// One component of the classes `p` can hold: the definition of the whole set
// when it holds any class, else a map of exactly one of its classes.
std::string HeldComponent(const TJProperty& p) {
  // A property that can hold any class refers to the shared component definition; otherwise the
  // single key must be one of the classes HeldClasses returns.
  if (!p.CanHold) return R"({"$ref": "#/definitions/component"})";
  std::string keys;
  for (const TJComponentInfo* info : HeldClasses(p))
    keys += std::string(keys.empty() ? "" : ", ") + Quote(info->Name) + R"(: {"$ref": "#/definitions/)" + info->Name +
            "\"}";
  return R"({"type": "object", "minProperties": 1, "maxProperties": 1, "additionalProperties": false, )"
         R"("properties": {)" + keys + "}}";
}

// How project text writes a value of the property, as the builder reads it.
std::string ValueSchema(const TJComponentInfo& info, const TJProperty& p) {
  switch (p.Kind) {
    case pkFloat: return R"({"type": "number"})";
    case pkScalar: return R"({"type": "number", "minimum": 0, "maximum": 1})";
    case pkRectF: return Numbers(4, false);
    case pkColorF: return Numbers(4, true);
    case pkVector3F: return Numbers(3, false);
    // Any scalar is text; YAML reads `Caption: 2048` as a number.
    case pkString: return R"({"type": ["string", "number", "boolean"]})";
    // A component reference is written as the referenced component's name, or null for none.
    case pkComponentRef: return AnyOf({NameSchema, Nothing});
    case pkPropertyRef:
      // Two or three dotted identifiers are accepted, so "Player.Position" and "Player.Position.X"
      // match, while "Player" alone does not.
      return AnyOf({R"({"type": "string", "pattern": "^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)?$"})",
                    Nothing});
    case pkInteger:
    case pkByte: {
      const std::string range = p.Kind == pkByte ? R"("minimum": 0, "maximum": 255)"
                                                 : R"("minimum": -2147483648, "maximum": 2147483647)";
      const std::string number = R"({"type": "integer", )" + range + "}";
      // With value names in the table, the text may write either a name or its number; without
      // them, only the number.
      const TEnumeration* names = FindEnumeration(info.Name, p.Name);
      if (!names) return number;
      std::string list;
      for (const TEnumValue& v : names->Values) list += (list.empty() ? "" : ", ") + Quote(v.Name);
      return AnyOf({R"({"enum": [)" + list + "]}", number});
    }
    // A boolean may also be written as an integer from 0 to 255.
    case pkBoolean: return AnyOf({R"({"type": "boolean"})", R"({"type": "integer", "minimum": 0, "maximum": 255})"});
    case pkComponentList: return AnyOf({R"({"type": "array", "items": )" + HeldComponent(p) + "}", Nothing});
    case pkInlineComponent: return AnyOf({HeldComponent(p), Nothing});
    case pkExpressionCode:
      return AnyOf({R"({"type": "string"})", R"({"type": "array", "items": {"$ref": "#/definitions/component"}})",
                    Nothing});
    case pkBinary:
      return AnyOf({R"({"type": "string"})", R"({"type": "object", "required": ["File"], "additionalProperties": false, )"
                                             R"("properties": {"File": {"type": "string"}}})"});
  }
  // Only a kind outside the switch reaches here; {} accepts any value.
  return "{}";
}

// What an editor shows on hover: the meaning, the unit and the value names.
std::string Description(const TPropertyNote* note) {
  if (!note) return "";
  std::string text = note->Meaning;
  // Unit defaults to "", so the brackets appear only when a unit is set: Meaning "Volume" with
  // Unit "0..1" reads "Volume (0..1)".
  if (*note->Unit) text += std::string(" (") + note->Unit + ")";
  if (note->Enumeration)
    for (const TEnumValue& v : note->Enumeration->Values)
      text += std::string("; ") + v.Name + " (" + std::to_string(v.Value) + "): " + v.Meaning;
  // The trailing comma lets PrintClass write this text directly before "allOf"; with no note,
  // nothing is written.
  return R"("description": )" + Quote(text) + ", ";
}

void PrintClass(std::ostream& out, const TJComponentInfo& info) {
  const TClassNote* note = FindClassNote(info.Name);
  out << "    " << Quote(info.Name) << ": {";
  if (note) out << R"("description": )" << Quote(note->Purpose) << ", ";
  // Allowing null lets a class key written with no properties validate, and additionalProperties
  // false makes a misspelt property name fail.
  out << R"("type": ["object", "null"], "additionalProperties": false, "properties": {)"
      << "\n      \"Name\": " << NameSchema;
  TJPropertyList& props = ClassProperties(info);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty& p = *props.Get(i);
    // The text's `Name` key names the component, so it cannot set a property of that name.
    if (p.NotStored || std::string(p.Name) == "Name") continue;
    out << ",\n      " << Quote(p.Name) << ": {" << Description(FindPropertyNote(info.Name, p.Name))
        << R"("allOf": [)" << ValueSchema(info, p) << "]}";
  }
  out << "}}";
}

}  // namespace

void PrintSchema(std::ostream& out) {
  const std::vector<const TJComponentInfo*> classes = PlayerClasses();
  out << "{\n  \"$schema\": \"http://json-schema.org/draft-07/schema#\",\n"
         "  \"title\": \"vanu project text\",\n"
         "  \"description\": \"A component: a map with one key, its class name, whose value maps property names "
         "to values. docs/reference.md describes every class.\",\n"
         "  \"$ref\": \"#/definitions/component\",\n  \"definitions\": {\n"
         "    \"component\": {\"type\": \"object\", \"minProperties\": 1, \"maxProperties\": 1, "
         "\"additionalProperties\": false, \"properties\": {";
  // Each class key after the first is preceded by a comma.
  for (size_t i = 0; i < classes.size(); ++i)
    out << (i ? "," : "") << "\n      " << Quote(classes[i]->Name) << R"(: {"$ref": "#/definitions/)"
        << classes[i]->Name << "\"}";
  out << "}}";
  // The class definitions follow the component definition as siblings under "definitions".
  for (const TJComponentInfo* info : classes) {
    out << ",\n";
    PrintClass(out, *info);
  }
  out << "\n  }\n}\n";
}

}  // namespace vanu
