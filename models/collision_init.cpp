#include "models/collision_init.h"

#include "core/registry.h"
#include "models/collision.h"

namespace vanu {

void InitCollision() { RegisterComponentClass<TDefineCollision>(88, "DefineCollision"); }

}  // namespace vanu
