// Start-up registration of the animators' component classes.
#pragma once

namespace vanu {

// Registers TAnimatorGroup (37), TAnimatorSimple (38) and TStartAnimator (40).
void InitAnimators();

}  // namespace vanu
