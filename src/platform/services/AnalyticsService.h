#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace fi {

/// A parameter value of an analytics event: a text or a 32-bit integer.
using AnalyticsValue = std::variant<std::string, int32_t>;

struct AnalyticsParameter {
    std::string key;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

/// The parameters of one event, in the order the game added them.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

/// The outside analytics service: the game only reports named events with their parameters.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void ReportEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

}  // namespace fi
