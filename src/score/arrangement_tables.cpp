/*
 * Constant tables looked up by section or by primary sample number, so the position of an entry is
 * its meaning.
 */
#include "score/arrangement_tables.h"

namespace quorvane {

const uint32_t priMaskArray[kMaskRows] = {0xFCCCFCCC, 0xFFFFFFFF, 0xC1C1C1C1, 0xFFFFFFFF,
                                          0xF0F0F0F0, 0xEECEEECE, 0x51C551C5, 0xFFF0FFF0,
                                          0x33C333C3, 0x4F0F4F0F};

// Each row repeats its low 16 bits in the high 16, except row 9, whose low half has bit 0 set as
// well.
const uint32_t secMaskArray[kMaskRows] = {0x33F333F3, 0x33333333, 0x55555555, 0xFFFFFFFF,
                                          0x0F0F0F0F, 0xEECEEECE, 0xCECECECE, 0xFFFFFFFF,
                                          0xF0F0F0F0, 0xF0F0F0F1};

const int seqDouble[kMaskRows] = {0, 0, 1, 0, 1, 0, 1, 0, 1, 1};

// Phase 1, place 4 reads entry 1 * 8 + 4 = 12, a 2.
const int repeatProfile[kSectionPhases * 8] = {
    0, 0, 2, 1, 0, 0, 1, 0,  //
    2, 2, 1, 1, 2, 1, 0, 2,  //
    2, 0, 0, 1, 0, 1, 0, 1,  //
    1, 1, 0, 2, 1, 1, 2, 2,
};

// Entry 5 is 30, so after the cut of 10 it plays at 20 on even measures and 2 on odd ones.
const int sampleVolArray[kPrimarySamples] = {50, 55, 50, 50, 65, 30, 35, 42, 50, 55,
                                             55, 60, 50, 50, 35, 30, 30, 40, 35, 35,
                                             35, 35, 35, 35, 35, 35, 35, 35, 35, 35};

const int lengthDivArray[kPrimarySamples] = {3, 2, 2, 3, 2, 3, 2, 2, 6, 2, 6, 2, 4, 2, 2,
                                             2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 3, 2};

}  // namespace quorvane
