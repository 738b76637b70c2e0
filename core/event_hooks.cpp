#include "core/event_hooks.h"

namespace vanu {

TEventHooks EventHooks;

}  // namespace vanu
