/*
 * Registers the two steering component classes with the component registry under their class ids.
 */
#include "motion/steering_init.h"

#include "core/registry.h"
#include "motion/steering.h"

namespace vanu {

void InitSteering() {
  RegisterComponentClass<TSteeringController>(TClassId::SteeringController);
  RegisterComponentClass<TSteeringBehaviour>(TClassId::SteeringBehaviour);
}

}  // namespace vanu
