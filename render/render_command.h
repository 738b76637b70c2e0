// The base of every render command: a command that draws when the render
// list holding it is executed during a render pass, and that receives the
// list's Update once per frame.
#pragma once

#include "core/command.h"

namespace vanu {

class TRenderCommand : public TCommand {};

}  // namespace vanu
