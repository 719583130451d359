#pragma once

namespace fi {

/// The phone's haptic feedback: a light tick for ordinary touches, a stronger pattern for successes.
class HapticsService {
public:
    virtual ~HapticsService() = default;
    virtual void SelectionTick() = 0;
    virtual void SuccessPattern() = 0;
};

}  // namespace fi
