// vanu-tool capture --watch: chosen values of a running game, printed as a
// table, one row per frame (or every N frames), so an author sees how they
// change without drawing them on screen.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/property.h"
#include "tools/text/project_names.h"

namespace vanu {

class TWatchTable {
 public:
  // Adds a column for each comma-separated name, resolved as project text
  // resolves references: "App.Time", "Ball.Position.x"; a variable alone
  // ("Score") stands for its value, and a vector, colour or rect gives a
  // column per element. False with `error` naming the first that does not
  // resolve. The components named must outlive the table.
  bool Watch(const std::string& list, const TProjectNames& names, std::string& error);

  // "frame" and the column names, each padded to its column's width.
  void PrintHeader(std::ostream& out) const;
  // The frame number and every value as it is now. Allocates nothing, so it
  // can run every frame.
  void PrintRow(int32_t frame, std::ostream& out) const;

 private:
  struct TColumn {
    std::string Name;
    const void* Address;  // the value's storage in the running game
    TPropertyKind Kind;   // pkFloat (also for one element), pkInteger, pkByte
    int Width;            // characters, at least the name's
  };
  std::vector<TColumn> Columns;

  std::string AddColumns(const std::string& name, const TProjectNames& names);
};

}  // namespace vanu
