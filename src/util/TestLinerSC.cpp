/*
 * Defines the TestLinerSC type and registers Pos2 as its single field.
 */
#include "util/TestLinerSC.h"

FI_DEFINE_TYPE(TestLinerSC)

void TestLinerSC::Reflect(fi::TypeBuilder<TestLinerSC>& t) { t.field("Pos2", &TestLinerSC::Pos2); }

void TestLinerSC::Update() {}
