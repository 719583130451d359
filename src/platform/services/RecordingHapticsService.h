#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/services/HapticsService.h"

namespace fi {

enum class HapticCall { SelectionTick, SuccessPattern };

/// Keeps every haptic call in order, for tests and the headless runner's dump.
class RecordingHapticsService : public HapticsService {
public:
    void SelectionTick() override { calls_.push_back(HapticCall::SelectionTick); }
    void SuccessPattern() override { calls_.push_back(HapticCall::SuccessPattern); }

    const std::vector<HapticCall>& Calls() const { return calls_; }
    std::size_t Count(HapticCall call) const {
        return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
    }
    void Clear() { calls_.clear(); }

private:
    std::vector<HapticCall> calls_;
};

}  // namespace fi
