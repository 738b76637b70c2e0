#include "motion/steering_init.h"

#include "core/registry.h"
#include "motion/steering.h"

namespace vanu {

void InitSteering() {
  RegisterComponentClass<TSteeringController>(94, "SteeringController");
  RegisterComponentClass<TSteeringBehaviour>(95, "SteeringBehaviour");
}

}  // namespace vanu
