#pragma once
// The statistics panel, opened from the menu: money a second over the last hour as a bar graph,
// units delivered per route in the last minute, each city's way to its next level and the money
// earned in total. It sits on the panel's own object, so it does nothing at all while closed; while
// open it rewrites its labels once a second.
#include <string>

#include "platform/core/Engine.h"

class GameController;
class GameStatistics;

class StatisticsPanel : public fi::Behaviour {
    FI_TYPE(StatisticsPanel)
public:
    GameController* GC = nullptr;
    GameStatistics* Stats = nullptr;
    fi::Transform* Bars = nullptr;  // its children are the graph's bars, oldest minute first
    float BarsHeight = 400;         // the height of a bar at the hour's peak
    fi::Text* PeakText = nullptr;
    fi::Text* TotalText = nullptr;
    fi::Text* RoutesText = nullptr;
    fi::Text* CitiesText = nullptr;
    int32_t MaxRoutes = 10;

    void Open();
    void Close();
    void Refresh();
    void Update() override;

    /// Money as the panel writes it: whole numbers below a thousand, then K and M with one decimal.
    static std::string ShortMoney(double value);

private:
    double refreshedAt_ = -1;
};
