/*
 * Builds the table that turns a modulation slot's destination number into an accessor for one
 * voice field, the rule that combines the modulated value with that field's start value, and
 * whether the result is clamped and to what range. Row order must follow the numbers of
 * TModulationTarget, because TModulation::Destination indexes the array directly.
 */
#include "audio/modulation_table.h"

namespace vanu {

// Each use becomes a captureless lambda, which converts to the table's plain function pointer; it
// returns a reference, so one pointer serves both to read the field and to write it.
#define VOICE_FIELD(field) [](TVoice& v) -> float& { return v.field; }

// 0.99f is the float nearest to 0.99; the filter's feedback divides by
// 1 - cutoff, so the cutoff must stay below 1.
const TModulationDestination ModulationDestinations[ModulationDestinationCount] = {
    /*  0 */ {VOICE_FIELD(FilterCutoff), mrOffset, true, 0.0f, 0.99f},
    /*  1 */ {VOICE_FIELD(FilterResonance), mrOffset, true, 0.0f, 0.99f},
    /*  2 */ {VOICE_FIELD(NoteNumber), mrTranspose, false, 0.0f, 0.0f},
    /*  3 */ {VOICE_FIELD(Lfos[0].Speed), mrOffset, true, 0.0f, 1.0f},
    /*  4 */ {VOICE_FIELD(Lfos[1].Speed), mrOffset, true, 0.0f, 1.0f},
    /*  5 */ {VOICE_FIELD(Modulations[0].Amount), mrOffset, true, 0.0f, 1.0f},
    /*  6 */ {VOICE_FIELD(Modulations[1].Amount), mrOffset, true, 0.0f, 1.0f},
    /*  7 */ {VOICE_FIELD(Modulations[2].Amount), mrOffset, true, 0.0f, 1.0f},
    /*  8 */ {VOICE_FIELD(Modulations[3].Amount), mrOffset, true, 0.0f, 1.0f},
    /*  9 */ {VOICE_FIELD(Osc1NoteOffset), mrOffset, false, 0.0f, 0.0f},
    /* 10 */ {VOICE_FIELD(Osc2NoteOffset), mrOffset, false, 0.0f, 0.0f},
    /* 11 */ {VOICE_FIELD(Volume), mrScale, true, 0.0f, 1.0f},
    /* 12 */ {VOICE_FIELD(Pan), mrOffset, true, 0.0f, 1.0f},
    /* 13 */ {VOICE_FIELD(Osc2Volume), mrScale, true, 0.0f, 1.0f},
    /* 14 */ {VOICE_FIELD(Osc1PulseWidth), mrOffset, true, -1.0f, 1.0f},
};

#undef VOICE_FIELD

}  // namespace vanu
