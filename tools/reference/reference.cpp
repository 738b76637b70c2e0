/*
 * Builds the Markdown class and property reference from the registry and the note tables.
 * PlayerClasses supplies the registered classes, and ClassProperties gives each class its
 * descriptor list. The reference_table lookups add purposes, meanings, units and value names.
 * PrintReference sorts the classes into the notes' groups, writes a fixed preamble and a linked
 * contents list, then passes each class to PrintClass, which builds rows with Rows and formats
 * them with the cell helpers. UndocumentedNames walks the same classes and properties to list what
 * the notes lack.
 */
#include "tools/reference/reference.h"

#include <cctype>
#include <cstring>
#include <map>

#include "tools/names/text_values.h"
#include "tools/reference/reference_table.h"

namespace vanu {

// Ids run from 0 up to, but not including, FirstTestClassId. An id with no registration yields
// null and is skipped, so gaps leave no holes and the result stays in id order.
std::vector<const TJComponentInfo*> PlayerClasses() {
  std::vector<const TJComponentInfo*> classes;
  for (int id = 0; id < FirstTestClassId; ++id)
    if (const TJComponentInfo* info = GetInfoById(id)) classes.push_back(info);
  return classes;
}

// A class whose list is already declared returns it directly. Otherwise a temporary instance is
// created only so that GetProperties can produce the list, and it is destroyed at once. Callers
// keep using the returned reference after that instance is gone.
TJPropertyList& ClassProperties(const TJComponentInfo& info) {
  if (info.Properties) return *info.Properties;
  TJComponent* instance = CreateComponent(info, nullptr);
  TJPropertyList& list = GetProperties(instance);
  DestroyComponent(instance);
  return list;
}

// Without a CanHold test every player class qualifies. With one, each class is instantiated,
// tested and destroyed in turn, so each call costs one create and destroy per registered class.
std::vector<const TJComponentInfo*> HeldClasses(const TJProperty& p) {
  std::vector<const TJComponentInfo*> held;
  for (const TJComponentInfo* info : PlayerClasses()) {
    if (p.CanHold) {
      TJComponent* instance = CreateComponent(*info, nullptr);
      const bool holds = p.CanHold(instance);
      DestroyComponent(instance);
      if (!holds) continue;
    }
    held.push_back(info);
  }
  return held;
}

// For each class, its own name comes first when FindClassNote has nothing, then "Class.Property"
// for each stored property without a note. Run-time (NotStored) properties are not checked. A
// property matched only by a "*" note counts as documented, since FindPropertyNote falls back to
// such notes.
std::vector<std::string> UndocumentedNames() {
  std::vector<std::string> missing;
  for (const TJComponentInfo* info : PlayerClasses()) {
    if (!FindClassNote(info->Name)) missing.push_back(info->Name);
    TJPropertyList& props = ClassProperties(*info);
    for (int32_t i = 0; i < props.Count; ++i) {
      const TJProperty* p = props.Get(i);
      if (!p->NotStored && !FindPropertyNote(info->Name, p->Name))
        missing.push_back(std::string(info->Name) + "." + p->Name);
    }
  }
  return missing;
}

namespace {

// The class a property holds, or the registered classes derived from it
// when it names a base that is not registered itself.
std::string HeldText(const TJProperty& p) {
  if (!p.HeldClass) return "";
  const std::string base = HeldClassName(p);
  // A registered base is printed by its own name. Otherwise every class HeldClasses accepts is
  // listed, joined by ", ": two accepted classes A and B give "A, B".
  if (GetInfoByName(base.c_str())) return base;
  std::string names;
  for (const TJComponentInfo* info : HeldClasses(p)) names += (names.empty() ? "" : ", ") + std::string(info->Name);
  return names;
}

// A component reference holding Bitmap reads as the kind text plus " to Bitmap", and a list gets "
// of …". An inline component shows only the held class name(s). Any other kind, or a property
// naming no class, shows just the kind text.
std::string KindText(const TJProperty& p) {
  const std::string held = HeldText(p);
  const std::string text = PropertyKindInfo(p.Kind).Text;
  if (held.empty()) return text;
  switch (p.Kind) {
    case pkComponentRef: return text + " to " + held;
    case pkComponentList: return text + " of " + held;
    case pkInlineComponent: return held;
    default: return text;
  }
}

std::string FloatsText(const float* values, int32_t count) {
  std::string text = "[";
  for (int32_t i = 0; i < count; ++i) text += (i ? ", " : "") + FormatFloat(values[i]);
  return text + "]";
}

// Kinds handled in the switch return there. Integers, bytes and any kind the switch does not list
// fall through to the number text below.
std::string DefaultText(const TJProperty& p, const TEnumeration* names) {
  const TJPropertyValue& v = p.DefaultValue;
  switch (p.Kind) {
    case pkFloat:
    case pkScalar: return FormatFloat(v.Float);
    case pkRectF:
    case pkColorF:
    case pkVector3F: return FloatsText(&v.Float, PropertyElementCount(p.Kind));
    case pkString: return v.String ? "\"" + std::string(v.String) + "\"" : "none";
    case pkComponentRef:
    case pkPropertyRef:
    case pkInlineComponent: return "none";
    case pkComponentList:
    case pkExpressionCode:
    case pkBinary: return "empty";
    case pkBoolean: return v.Byte ? "true" : "false";
    case pkInteger:
    case pkByte: break;
  }
  const int64_t number = p.Kind == pkByte ? v.Byte : v.Integer;
  // With value names, a value of 1 named AlphaBlend prints as "`AlphaBlend` (1)". A number with no
  // name, or a property with no enumeration, prints as the plain number.
  const TEnumValue* named = names ? FindEnumValue(*names, number) : nullptr;
  return named ? "`" + std::string(named->Name) + "` (" + std::to_string(number) + ")" : std::to_string(number);
}

// Markdown table cells hold no '|' of their own.
std::string Cell(const std::string& text) {
  std::string cell;
  for (char ch : text) cell += ch == '|' ? std::string("\\|") : std::string(1, ch);
  return cell;
}

// GitHub's heading anchors: lower case, spaces to '-', other punctuation dropped.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  // "Code, variables and arrays" gives "code-variables-and-arrays": the comma is dropped and each
  // space becomes '-'.
  for (char ch : heading) {
    if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_')
      anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    else if (ch == ' ')
      anchor += '-';
  }
  return anchor;
}

// One row of a class's table. Numbered properties that share a note, a kind
// and a default (Mod1Source to Mod4Source) share a row.
struct TRow {
  const TJProperty* First;
  // Stays empty while the row holds one property; NameCell and MeaningCell use this to tell a
  // shared row.
  std::string LastName;
  const TPropertyNote* Note;
  std::string Default;
};

// The stored properties, or with `runTime` the run-time values.
std::vector<TRow> Rows(const TJComponentInfo& info, bool runTime) {
  std::vector<TRow> rows;
  TJPropertyList& props = ClassProperties(info);
  for (int32_t i = 0; i < props.Count; ++i) {
    const TJProperty* p = props.Get(i);
    // A property is kept only when its NotStored flag equals runTime, so the two calls give
    // disjoint tables. RefId is left out of both because the preamble covers it once for every
    // class.
    if (p->NotStored != runTime || std::strcmp(p->Name, "RefId") == 0) continue;
    const TPropertyNote* note = FindPropertyNote(info.Name, p->Name);
    const std::string def = DefaultText(*p, note ? note->Enumeration : nullptr);
    bool joined = false;
    // Joining is tried only for notes whose pattern holds '#'. A property joins the first earlier
    // row with the same note, kind and default text. With Mod1Source to Mod4Source all equal this
    // gives one row. A Mod3Source with another default starts its own row.
    if (note && std::strchr(note->Property, '#'))
      for (TRow& row : rows)
        if (row.Note == note && row.First->Kind == p->Kind && row.Default == def) {
          row.LastName = p->Name;
          joined = true;
          break;
        }
    if (!joined) rows.push_back({p, "", note, def});
  }
  return rows;
}

std::string NameCell(const TRow& row) {
  std::string name = "`" + std::string(row.First->Name) + "`";
  return row.LastName.empty() ? name : name + " … `" + row.LastName + "`";
}

// '#' in the meaning stands for the number in the name: n in a shared row.
std::string MeaningCell(const TRow& row) {
  std::string meaning = row.Note ? row.Note->Meaning : "";
  const std::string name = row.First->Name;
  // The number is the first run of digits in the name, so Env2Attack gives "2". A shared row, or a
  // name with no digits, uses "n".
  const size_t digits = name.find_first_of("0123456789");
  const std::string number = !row.LastName.empty() || digits == std::string::npos
                                 ? "n"
                                 : name.substr(digits, name.find_first_not_of("0123456789", digits) - digits);
  // Each search resumes after the inserted text, so "rise time of envelope #" becomes "rise time
  // of envelope 2", with every '#' replaced once.
  for (size_t at = meaning.find('#'); at != std::string::npos; at = meaning.find('#', at + number.size()))
    meaning.replace(at, 1, number);
  return Cell(meaning);
}

void PrintValueNames(std::ostream& out, const std::vector<TRow>& rows) {
  for (const TRow& row : rows) {
    if (!row.Note || !row.Note->Enumeration) continue;
    out << "\n" << NameCell(row) << " values:\n\n";
    for (const TEnumValue& v : row.Note->Enumeration->Values)
      out << "- `" << v.Name << "` (" << v.Value << "): " << v.Meaning << "\n";
  }
}

void PrintClass(std::ostream& out, const TJComponentInfo& info) {
  const TClassNote* note = FindClassNote(info.Name);
  out << "\n### " << info.Name << "\n\n" << (note ? note->Purpose : "") << "\n";
  const std::vector<TRow> stored = Rows(info, false);
  // The table is skipped when the class has no stored property other than RefId. Value-name lists
  // follow only this table; run-time rows get neither a Default column nor value lists.
  if (!stored.empty()) {
    out << "\n| Property | Kind | Default | Unit or range | Meaning |\n|---|---|---|---|---|\n";
    for (const TRow& row : stored)
      out << "| " << NameCell(row) << " | " << KindText(*row.First) << " | " << Cell(row.Default) << " | "
          << Cell(row.Note ? row.Note->Unit : "") << " | " << MeaningCell(row) << " |\n";
    PrintValueNames(out, stored);
  }
  const std::vector<TRow> runTime = Rows(info, true);
  if (!runTime.empty()) {
    out << "\nRun-time values (code reads and writes them; project text cannot set them):\n\n"
        << "| Property | Kind | Unit or range | Meaning |\n|---|---|---|---|\n";
    for (const TRow& row : runTime)
      out << "| " << NameCell(row) << " | " << KindText(*row.First) << " | " << Cell(row.Note ? row.Note->Unit : "")
          << " | " << MeaningCell(row) << " |\n";
  }
}

}  // namespace

void PrintReference(std::ostream& out) {
  // The registered classes by group, in the table's order; a class the table
  // does not know (UndocumentedNames reports it) goes last.
  std::vector<std::pair<std::string, std::vector<const TJComponentInfo*>>> groups;
  // Finds a group by name or appends it, so groups keep their order of first use. The returned
  // reference is pushed to at once, before a later emplace_back could move the vector's storage.
  auto groupOf = [&groups](const std::string& name) -> std::vector<const TJComponentInfo*>& {
    for (auto& group : groups)
      if (group.first == name) return group.second;
    return groups.emplace_back(name, std::vector<const TJComponentInfo*>{}).second;
  };
  const std::vector<const TJComponentInfo*> registered = PlayerClasses();
  // Notes form the outer loop, so group order and the order within each group follow the Classes
  // table, not the ids. A note naming an unregistered class adds nothing.
  for (const TClassNote& note : ClassNotes())
    for (const TJComponentInfo* info : registered)
      if (note.Class == std::string(info->Name)) groupOf(note.Group).push_back(info);
  // Classes without a note are appended to "Other" in id order. That group is created here, after
  // every noted group, so it comes last unless a note itself names "Other".
  for (const TJComponentInfo* info : registered)
    if (!FindClassNote(info->Name)) groupOf("Other").push_back(info);

  // The RefId note is dereferenced unchecked, so the table's "*" RefId entry must stay.
  out << "# Class and property reference\n\n"
         "Every class project text can name, with what it is for and every property it\n"
         "takes. `vanu-tool reference` prints this page from the player itself; do not\n"
         "edit it by hand, regenerate it: `build/vanu-tool reference > docs/reference.md`.\n"
         "docs/project-format.md explains how project text writes each kind of value.\n\n"
         "Where a property lists value names, project text may write the name\n"
         "(`Blend: AlphaBlend`) or the number (`Blend: 1`); `vanu-tool dump` writes the\n"
         "name. Run-time values are there for code to read and write: a project cannot\n"
         "set them. Every class also has `RefId` (integer, default 0): "
      << FindPropertyNote("*", "RefId")->Meaning << ".\n\n"
         "Directions: x runs to the right, y up and z towards the unturned camera, which\n"
         "looks along -z. A model's `Rotation` and a render transform's `Rotate` turn what\n"
         "they draw; `CameraRotation` turns the camera, so the picture moves the other way.\n"
         "Positive values, as the unturned camera sees them:\n\n"
         "| | x | y | z |\n|---|---|---|---|\n"
         "| `CameraRotation` | looks down | turns right | rolls clockwise |\n"
         "| `Rotation`, `Rotate` | top tips towards the camera | front turns right | turns anticlockwise |\n\n"
         "A transform scales first, then turns (about z, then y, then x), then translates.\n"
         "docs/project-format.md, \"Directions and orders\", says more.\n\n"
         "## Contents\n\n";
  for (const auto& [group, classes] : groups) {
    // Each line reads "- [Group](#group): [A](#a), [B](#b)", with anchors built by Anchor to match
    // the headings written below.
    out << "- [" << group << "](#" << Anchor(group) << "):";
    for (size_t i = 0; i < classes.size(); ++i)
      out << (i ? "," : "") << " [" << classes[i]->Name << "](#" << Anchor(classes[i]->Name) << ")";
    out << "\n";
  }
  for (const auto& [group, classes] : groups) {
    out << "\n## " << group << "\n";
    for (const TJComponentInfo* info : classes) PrintClass(out, *info);
  }
}

}  // namespace vanu
