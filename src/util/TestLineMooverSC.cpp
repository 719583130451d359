/*
 * Registers four positions and ActivePos as fields and Speed as state, the same split that
 * LineMoverObject uses for those names.
 */
#include "util/TestLineMooverSC.h"

FI_DEFINE_TYPE(TestLineMooverSC)

void TestLineMooverSC::Reflect(fi::TypeBuilder<TestLineMooverSC>& t) {
    t.field("Pos_1", &TestLineMooverSC::Pos_1)
        .field("Pos_2", &TestLineMooverSC::Pos_2)
        .field("Pos_3", &TestLineMooverSC::Pos_3)
        .field("Pos_4", &TestLineMooverSC::Pos_4)
        .field("ActivePos", &TestLineMooverSC::ActivePos)
        .state("Speed", &TestLineMooverSC::Speed);
}

void TestLineMooverSC::FixedUpdate() {}
