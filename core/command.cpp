/*
 * Declares the group's Commands list after the inherited RefId descriptor.
 */
#include "core/command.h"

namespace vanu {

void TLogicalGroup::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Commands", OffsetOf(&Commands), pkComponentList);
}

}  // namespace vanu
