#include "util/TestSC.h"

FI_DEFINE_TYPE(TestSC)

void TestSC::Reflect(fi::TypeBuilder<TestSC>& t) {}
