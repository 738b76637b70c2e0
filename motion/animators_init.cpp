/*
 * Registers the group, simple-ramp and start-animator component classes under their TClassId
 * values; the base classes get no entry.
 */
#include "motion/animators_init.h"

#include "core/registry.h"
#include "motion/animator.h"

namespace vanu {

void InitAnimators() {
  RegisterComponentClass<TAnimatorGroup>(TClassId::AnimatorGroup);
  RegisterComponentClass<TAnimatorSimple>(TClassId::AnimatorSimple);
  RegisterComponentClass<TStartAnimator>(TClassId::StartAnimator);
}

}  // namespace vanu
