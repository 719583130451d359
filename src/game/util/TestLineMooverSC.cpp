/*
 * Moves its object round a closed loop of four waypoints, one bounded step per physics step.
 * ActivePos holds the current target and is the only progress kept between steps, so setting it
 * redirects the object at once.
 */
#include "game/util/TestLineMooverSC.h"

FI_DEFINE_TYPE(TestLineMooverSC)

void TestLineMooverSC::Reflect(fi::TypeBuilder<TestLineMooverSC>& t) {
    t.field("Pos_1", &TestLineMooverSC::Pos_1)
        .field("Pos_2", &TestLineMooverSC::Pos_2)
        .field("Pos_3", &TestLineMooverSC::Pos_3)
        .field("Pos_4", &TestLineMooverSC::Pos_4)
        .field("ActivePos", &TestLineMooverSC::ActivePos)
        .state("Speed", &TestLineMooverSC::Speed);
}

void TestLineMooverSC::FixedUpdate() {
    if (!ActivePos) return;  // nothing to head for
    fi::Transform* self = transform();
    // MoveTowards stops at the target instead of passing it; at 0.2 a step, a leg of 1 unit takes
    // five steps.
    self->SetPosition(fi::Vector3::MoveTowards(self->position(), ActivePos->position(), Speed));
    if (fi::Vector3::Distance(self->position(), ActivePos->position()) >= 0.1f) return;
    fi::Transform* next = ActivePos == Pos_1   ? Pos_2
                          : ActivePos == Pos_2 ? Pos_3
                          : ActivePos == Pos_3 ? Pos_4
                          : ActivePos == Pos_4 ? Pos_1
                                               : nullptr;
    if (!next) return;  // a target outside the loop: stay on it
    ActivePos = next;
    // The object turns only on arrival, so it keeps its starting direction until the first
    // waypoint is reached.
    self->LookAt(ActivePos->position());
}
