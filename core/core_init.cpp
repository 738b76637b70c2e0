#include "core/core_init.h"

#include "core/command.h"
#include "core/registry.h"

namespace vanu {

void InitCore() { RegisterComponentClass<TLogicalGroup>(TClassId::LogicalGroup); }

}  // namespace vanu
