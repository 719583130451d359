#include "util/TestLineSc.h"

FI_DEFINE_TYPE(TestLineSc)

void TestLineSc::Reflect(fi::TypeBuilder<TestLineSc>& t) {}
