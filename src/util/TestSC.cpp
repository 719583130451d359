/*
 * Defines the TestSC type and registers two positions and Dlina as fields.
 */
#include "util/TestSC.h"

FI_DEFINE_TYPE(TestSC)

void TestSC::Reflect(fi::TypeBuilder<TestSC>& t) {
    t.field("Pos_1", &TestSC::Pos_1).field("Pos_2", &TestSC::Pos_2).field("Dlina", &TestSC::Dlina);
}

void TestSC::Update() {}
