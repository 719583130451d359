#include "game/util/TestLinerSC.h"

FI_DEFINE_TYPE(TestLinerSC)

void TestLinerSC::Reflect(fi::TypeBuilder<TestLinerSC>& t) { t.field("Pos2", &TestLinerSC::Pos2); }

void TestLinerSC::Update() {
    transform()->SetLocalPosition(fi::Vector3(0, 0, 0));
    fi::LineRenderer* line = GetComponent<fi::LineRenderer>();
    if (!line) return;
    line->SetPositionCount(2);
    line->SetPosition(0, transform()->position());
    if (Pos2) line->SetPosition(1, Pos2->position());  // without a far end the line keeps its last one
}
