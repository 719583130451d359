/*
 * Defines the TestLineSc type and registers its members by name with the type builder. All of them
 * go in through field().
 */
#include "util/TestLineSc.h"

FI_DEFINE_TYPE(TestLineSc)

void TestLineSc::Reflect(fi::TypeBuilder<TestLineSc>& t) {
    // LineController registers the Pos, Transform and Otrezok names as state, so the same key is
    // in a different group here.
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

void TestLineSc::Update() {}
void TestLineSc::CreateLineVoid(fi::Transform*, fi::Transform*) {}
