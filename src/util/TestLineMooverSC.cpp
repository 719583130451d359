#include "util/TestLineMooverSC.h"

FI_DEFINE_TYPE(TestLineMooverSC)

void TestLineMooverSC::Reflect(fi::TypeBuilder<TestLineMooverSC>& t) {}
