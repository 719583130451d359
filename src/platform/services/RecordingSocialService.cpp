/*
 * Queues initialisation callbacks and runs them together at the next Tick.
 */
#include "platform/services/RecordingSocialService.h"

namespace fi {

void RecordingSocialService::Initialize(std::function<void()> onInitialized) {
    calls_.push_back(SocialCall::Initialize);
    waiting_.push_back(std::move(onInitialized));
}

void RecordingSocialService::Tick(float dt) {
    if (waiting_.empty()) return;
    initialized_ = true;
    std::vector<std::function<void()>> done;
    // Emptied before the calls, so an Initialize made inside a callback waits for the next Tick.
    done.swap(waiting_);
    for (auto& callback : done) {
        if (callback) callback();
    }
}

}  // namespace fi
