/*
 * Turns --watch names into table columns and prints them as frames run. Watch splits the list on
 * commas and trims each part. AddColumns resolves each part through the project's component names
 * and ResolvePropertyPath, then stores one column per shown number: its name, the raw address of
 * its storage in the running game, the kind to print it as, and its width. PrintHeader and
 * PrintRow only format these columns, so each row reads the values live through the stored
 * addresses.
 */
#include "tools/watch_table.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>

#include "core/registry.h"
#include "expr/variables.h"
#include "tools/names/did_you_mean.h"
#include "tools/names/property_path.h"
#include "tools/names/text_values.h"

namespace vanu {

namespace {

// Wide enough for "-0.000123457" and most names, so columns rarely move.
constexpr int MinColumnWidth = 12;
// Wide enough for "frame" and frame numbers up to 999999; a larger number widens the row rather
// than being cut.
constexpr int FrameColumnWidth = 6;

// Keeps empty parts: "a,,b" gives "a", "", "b", and "" gives one empty part, which AddColumns then
// rejects.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(text.substr(start, end - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Strips only spaces and tabs; an all-blank text becomes "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The kind of one element as the table prints it.
bool ReadsAsNumber(TPropertyKind kind, TPropertyKind& shown) {
  switch (kind) {
    case pkFloat:
    case pkScalar:
    case pkVector3F:
    case pkColorF:
    case pkRectF:
      shown = pkFloat;
      return true;
    case pkInteger:
      shown = pkInteger;
      return true;
    case pkByte:
    case pkBoolean:
      shown = pkByte;
      return true;
    default:
      return false;
  }
}

}  // namespace

// Returns what is wrong with `name`, or an empty string.
std::string TWatchTable::AddColumns(const std::string& name, const TProjectNames& names) {
  // Refuses an empty name and one with more than three dotted parts, such as "Ball.Position.x.y".
  const std::vector<std::string> parts = Split(name, '.');
  if (name.empty() || parts.size() > 3)
    return "--watch " + name + ": expected Name, Name.Property or Name.Property.element";
  auto named = names.Components.find(parts[0]);
  if (named == names.Components.end()) {
    std::vector<std::string> known;
    for (const auto& [knownName, component] : names.Components) known.push_back(knownName);
    // A block keeps no names: only those dump gives referenced components.
    const std::string blockHint = names.FromBlock ? " (a project block keeps no names: give the project text (.yaml) "
                                                    "to watch by its names, or use the names vanu-tool dump shows)"
                                                  : "";
    return "--watch " + name + ": no component is named '" + parts[0] + "'" + DidYouMean(parts[0], known) +
           blockHint;
  }
  TJComponent* c = named->second;
  std::string property = parts.size() > 1 ? parts[1] : "";
  // A bare name must be a variable. It reads IntValue for an integer variable and Value otherwise.
  if (parts.size() == 1) {
    auto* variable = dynamic_cast<TDefineVariable*>(c);
    if (!variable)
      return "--watch " + name + ": '" + name + "' is " + WithArticle(c->Info->Name) + "; name one of its properties, as in " +
             name + ".Property";
    property = variable->ValueKind == vkInteger ? "IntValue" : "Value";
  }
  TJPropertyRef ref;
  // An element is passed only when the name has three parts.
  const std::string fault = ResolvePropertyPath(c, parts[0], property, parts.size() == 3 ? &parts[2] : nullptr, ref);
  if (!fault.empty()) return "--watch " + name + ": " + fault;
  TPropertyKind shown = pkFloat;
  if (!ReadsAsNumber(ref.Property->Kind, shown))
    return "--watch " + name + ": " + parts[0] + "." + property + " holds no number to watch";
  // Runs at least once, for kinds with no elements. With elements and no element named, there is
  // one column per element, called the name plus '.' and the element's name. With an element
  // named, only the matching index is kept.
  int32_t count = 0;
  const char* const* elements = ElementNames(ref.Property->Kind, count);
  for (int32_t i = 0; i < std::max(count, 1); ++i) {
    if (parts.size() == 3 && i != ref.Index) continue;
    const std::string column = elements && parts.size() < 3 ? name + "." + elements[i] : name;
    Columns.push_back(
        {column, PropertyAddress(c, ref.Property, i), shown, std::max(MinColumnWidth, int(column.size()))});
  }
  return {};
}

// Stops at the first name that fails, but columns added for earlier names stay in the table.
bool TWatchTable::Watch(const std::string& list, const TProjectNames& names, std::string& error) {
  for (const std::string& part : Split(list, ',')) {
    error = AddColumns(Trimmed(part), names);
    if (!error.empty()) return false;
  }
  return true;
}

void TWatchTable::PrintHeader(std::ostream& out) const {
  out << std::setw(FrameColumnWidth) << "frame";
  for (const TColumn& column : Columns) out << "  " << std::setw(column.Width) << column.Name;
  out << "\n";
}

void TWatchTable::PrintRow(int32_t frame, std::ostream& out) const {
  // A fixed stack buffer keeps rows allocation-free. snprintf returns the length it would have
  // written, so the count is clamped to what the buffer holds before writing.
  char cell[512];
  out.write(cell, std::snprintf(cell, sizeof cell, "%*d", FrameColumnWidth, int(frame)));
  for (const TColumn& column : Columns) {
    int n = 0;
    if (column.Kind == pkFloat)
      n = std::snprintf(cell, sizeof cell, "  %*.6g", column.Width, double(*static_cast<const float*>(column.Address)));
    else if (column.Kind == pkInteger)
      n = std::snprintf(cell, sizeof cell, "  %*d", column.Width, int(*static_cast<const int32_t*>(column.Address)));
    else
      n = std::snprintf(cell, sizeof cell, "  %*u", column.Width, unsigned(*static_cast<const uint8_t*>(column.Address)));
    out.write(cell, std::min(n, int(sizeof cell) - 1));
  }
  out << '\n';
}

}  // namespace vanu
