#pragma once

#include <vector>

#include "platform/services/AnalyticsService.h"

namespace fi {

/// Keeps every reported event in memory, in order, for tests and the headless runner's dump.
class RecordingAnalyticsService : public AnalyticsService {
public:
    void ReportEvent(const std::string& eventName, const AnalyticsParameters& parameters) override {
        events_.push_back(AnalyticsEvent{eventName, parameters});
    }
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace fi
