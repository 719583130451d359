/*
 * Keeps its object midway between two points in x and z at its own height, turned to the first.
 * Dlina gets their full distance, height difference included; if either point is missing, nothing
 * changes.
 */
#include "game/util/TestSC.h"

FI_DEFINE_TYPE(TestSC)

void TestSC::Reflect(fi::TypeBuilder<TestSC>& t) {
    t.field("Pos_1", &TestSC::Pos_1).field("Pos_2", &TestSC::Pos_2).field("Dlina", &TestSC::Dlina);
}

void TestSC::Update() {
    if (!Pos_1 || !Pos_2) return;
    const fi::Vector3 a = Pos_1->position();
    const fi::Vector3 b = Pos_2->position();
    fi::Transform* self = transform();
    self->SetPosition(fi::Vector3((a.x + b.x) / 2.0f, self->position().y, (a.z + b.z) / 2.0f));
    self->LookAt(a);
    Dlina = fi::Vector3::Distance(a, b);
}
