/*
 * Declares Code, after the base properties, as an expression-code property.
 */
#include "expr/library.h"

namespace vanu {

void TJLibrary::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "Code", OffsetOf(&Code), pkExpressionCode);
}

}  // namespace vanu
