/*
 * Turns a running total into a rate: the first frame sets the baseline, then each sample divides
 * what was earned since the one before by 60.
 */
#include "IncomeRecorder.h"

#include "game/flow/GameController.h"
#include "game/stats/GameStatistics.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"

namespace fi {

void IncomeRecorder::OnFrame(GameHost& host) {
    const double now = host.scene().time();
    GameObject* o = host.scene().Find("GameController");
    auto* gc = o ? o->GetComponent<GameController>() : nullptr;
    auto* stats = o ? o->GetComponent<GameStatistics>() : nullptr;
    const double earned = stats ? stats->earnedTotal() : 0.0;
    if (!started_) {
        earnedBefore_ = earned;  // a run on an old store starts from what that store had earned
        started_ = true;
    }
    if (now >= nextSample_) {
        plot_.Add({now, (earned - earnedBefore_) / 60.0, gc ? gc->Income : 0.0});
        earnedBefore_ = earned;
        // Steps from the time that was due, not from now, so a late frame doesn't push back the
        // following minutes.
        nextSample_ += 60.0;
    }
    if (inner_) inner_->OnFrame(host);
}

}  // namespace fi
