/*
 * Registers TDefineCollision's component class under its class id at start-up.
 */
#include "models/collision_init.h"

#include "core/registry.h"
#include "models/collision.h"

namespace vanu {

void InitCollision() { RegisterComponentClass<TDefineCollision>(TClassId::DefineCollision); }

}  // namespace vanu
