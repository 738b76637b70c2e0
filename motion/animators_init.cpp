#include "motion/animators_init.h"

#include "core/registry.h"
#include "motion/animator.h"

namespace vanu {

void InitAnimators() {
  RegisterComponentClass<TAnimatorGroup>(37, "AnimatorGroup");
  RegisterComponentClass<TAnimatorSimple>(38, "AnimatorSimple");
  RegisterComponentClass<TStartAnimator>(40, "StartAnimator");
}

}  // namespace vanu
