#pragma once
// The economy's record for the statistics panel: money earned in total, money earned per second in
// each of the last sixty minutes, and units delivered per route in the last whole minute. It sits on
// the game controller's object; sales, the income tick and deliveries report to it. Recording costs a
// few additions per event and one store write a minute, and allocates nothing once every route has
// delivered once.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/Engine.h"

class GameStatistics : public fi::Behaviour {
    FI_TYPE(GameStatistics)
public:
    // Before the game controller, whose pause handler saves the store this one writes.
    static constexpr int kExecutionOrder = -200;
    static constexpr int kMinutes = 60;        // the history the graph shows: one hour
    static constexpr float kSampleSeconds = 60.0f;

    struct RouteCount {
        int32_t thisMinute = 0;
        int32_t lastMinute = 0;
    };

    void Start() override;
    void OnApplicationPause(bool paused) override;

    /// Money that came in: a sale, the income tick, a gift or a reward.
    void Earned(float amount);
    /// One unit unloaded at a city or a factory; `cargo` is the carrier's cargo model, whose route
    /// names the pair of buildings.
    void Delivered(const fi::GameObject* cargo);

    double earnedTotal() const { return earnedTotal_; }
    /// Money per second in the minute `minutesAgo` whole minutes back (0 = the last whole minute);
    /// negative where the history does not reach.
    float earnedPerSecond(int minutesAgo) const;
    int minutesRecorded() const { return recorded_; }
    /// Minutes closed since this run began; route counts are not stored, so until one closes only the
    /// running minute's deliveries are known.
    int minutesClosedThisRun() const { return closedThisRun_; }
    const std::map<std::string, RouteCount>& routes() const { return routes_; }

    /// Closes the running minute: its rate joins the history, route counts turn over, the store is
    /// written. The sampling routine calls it every minute of game time.
    void CloseMinute();

    // The stored history, as the store holds it: fixed width, so rewriting it never grows a buffer.
    static void EncodeHistory(const std::array<float, kMinutes>& oldestFirst, int recorded, std::string& out);
    static bool DecodeHistory(const std::string& text, std::array<float, kMinutes>& oldestFirst, int& recorded);

private:
    fi::Routine SampleIE();
    void Restore();
    void Write();

    double earnedTotal_ = 0;
    double earnedThisMinute_ = 0;
    std::array<float, kMinutes> ring_{};  // ring_[next_] is the oldest once the ring is full
    int next_ = 0;
    int recorded_ = 0;
    int closedThisRun_ = 0;
    std::map<std::string, RouteCount> routes_;
    std::array<float, kMinutes> scratch_{};
    std::string encoded_;
    bool restored_ = false;
};
