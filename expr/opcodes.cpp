/*
 * Fills the opcode and step tables from the same lists their enums use.
 */
#include "expr/opcodes.h"

namespace vanu {

// Rows come in TOpcode order, so Opcodes[op] gives op's name, pops and pushes.
const TOpcodeInfo Opcodes[] = {
#define VANU_OPCODE_INFO(name, pops, pushes) {#name, pops, pushes},
    VANU_OPCODES(VANU_OPCODE_INFO)
#undef VANU_OPCODE_INFO
};

const char* const StepNames[] = {
#define VANU_STEP_NAME(name) #name,
    VANU_STEPS(VANU_STEP_NAME)
#undef VANU_STEP_NAME
};

}  // namespace vanu
