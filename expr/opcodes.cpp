#include "expr/opcodes.h"

namespace vanu {

const TOpcodeInfo Opcodes[] = {
#define VANU_OPCODE_INFO(name, pops, pushes) {#name, pops, pushes},
    VANU_OPCODES(VANU_OPCODE_INFO)
#undef VANU_OPCODE_INFO
};

}  // namespace vanu
