/*
 * Measures a closed loop of four corners every frame, draws the corners into a line renderer if
 * there is one, and places a marker on each side. Everything is worked out again from the corners'
 * current positions, so moving a corner shows in the next frame. If any corner is missing, the
 * last results stay as they are.
 */
#include "game/util/TestLineSc.h"

FI_DEFINE_TYPE(TestLineSc)

void TestLineSc::Reflect(fi::TypeBuilder<TestLineSc>& t) {
    t.field("Pos_1", &TestLineSc::Pos_1)
        .field("Pos_2", &TestLineSc::Pos_2)
        .field("Pos_3", &TestLineSc::Pos_3)
        .field("Pos_4", &TestLineSc::Pos_4)
        .field("testObject", &TestLineSc::testObject)
        .field("Transform_1", &TestLineSc::Transform_1)
        .field("Transform_2", &TestLineSc::Transform_2)
        .field("Transform_3", &TestLineSc::Transform_3)
        .field("Transform_4", &TestLineSc::Transform_4)
        .field("Otrezok_1", &TestLineSc::Otrezok_1)
        .field("Otrezok_2", &TestLineSc::Otrezok_2)
        .field("Otrezok_3", &TestLineSc::Otrezok_3)
        .field("Otrezok_4", &TestLineSc::Otrezok_4)
        .field("Dlina", &TestLineSc::Dlina)
        .field("Interval", &TestLineSc::Interval);
}

void TestLineSc::Update() {
    if (!Pos_1 || !Pos_2 || !Pos_3 || !Pos_4) return;
    // The first corner is repeated at the end, so side k runs from corner k to k + 1 and the
    // fourth side closes the loop.
    fi::Transform* corners[5] = {Pos_1, Pos_2, Pos_3, Pos_4, Pos_1};
    // Starts from zero each frame, or the lengths would pile up. A loop 10 by 6 gives 32, and an
    // Interval of 8.
    Dlina = 0;
    for (int k = 0; k < 4; ++k) Dlina += fi::Vector3::Distance(corners[k]->position(), corners[k + 1]->position());
    Interval = Dlina * 0.25f;

    if (fi::LineRenderer* line = GetComponent<fi::LineRenderer>())
        for (int k = 0; k < 4; ++k) line->SetPosition(k, corners[k]->position());

    // Each marker sits over the middle of its side at the fixture's own height, facing the side's first corner.
    const float height = transform()->position().y;
    fi::Transform* markers[4] = {Otrezok_1, Otrezok_2, Otrezok_3, Otrezok_4};
    for (int k = 0; k < 4; ++k) {
        if (!markers[k]) continue;  // a missing marker leaves the others in place
        const fi::Vector3 a = corners[k]->position();
        const fi::Vector3 b = corners[k + 1]->position();
        markers[k]->SetPosition(fi::Vector3((a.x + b.x) / 2.0f, height, (a.z + b.z) / 2.0f));
        markers[k]->LookAt(a);
    }
}

void TestLineSc::CreateLineVoid(fi::Transform*, fi::Transform*) {}
