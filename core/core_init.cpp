/*
 * Registers the core's one component class and routes failed allocations to OutOfMemory.
 */
#include "core/core_init.h"

#include <new>

#include "core/command.h"
#include "core/fatal.h"
#include "core/registry.h"

namespace vanu {

void InitCore() {
  RegisterComponentClass<TLogicalGroup>(TClassId::LogicalGroup);
  std::set_new_handler(&OutOfMemory);
}

}  // namespace vanu
