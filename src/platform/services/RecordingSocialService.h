#pragma once

#include <functional>
#include <vector>

#include "platform/services/SocialService.h"

namespace fi {

enum class SocialCall { Initialize, ActivateApp };

/// Records every call; an initialisation finishes at the next Tick, like a real one a frame later.
class RecordingSocialService : public SocialService {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override { calls_.push_back(SocialCall::ActivateApp); }
    void Tick(float dt) override;

    const std::vector<SocialCall>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

private:
    bool initialized_ = false;
    std::vector<std::function<void()>> waiting_;
    std::vector<SocialCall> calls_;
};

}  // namespace fi
