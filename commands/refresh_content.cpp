/*
 * Implements the refresh command: Change marks the referenced component, then its Update acts on
 * the mark.
 */
#include "commands/refresh_content.h"

namespace vanu {

void TRefreshContent::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Component", OffsetOf(&Component), pkComponentRef);
}

void TRefreshContent::Execute() {
  if (!Component) return;
  Change(Component);
  Component->Update();
}

}  // namespace vanu
