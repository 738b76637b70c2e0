// A container of compiled functions shared by the project. Nothing runs its
// code list as a whole and no instruction of this machine calls into it; it
// is kept loaded for the whole run like any other code.
#pragma once

#include "core/component.h"

namespace vanu {

class TJLibrary : public TJComponent {
 public:
  TJComponentList* Code = nullptr;
  void DeclareProperties(TJPropertyList& list) override;
};

}  // namespace vanu
