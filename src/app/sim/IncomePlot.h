#pragma once
// The income-over-time picture of a headless run (`freight-sim --plot FILE`): money earned a second,
// minute by minute (green), the income the cities pay (orange), and a tick at the foot for every
// purchase and city level the balance bot reports, so a designer sees a change of balance at a glance.
#include <cstdint>
#include <string>
#include <vector>

namespace fi {

class IncomePlot {
public:
    struct Sample {
        double seconds;       // game time at the end of the minute
        double earnedPerSecond;
        double income;
    };

    void Add(Sample s) { samples_.push_back(s); }
    void AddMark(double seconds) { marks_.push_back(seconds); }
    const std::vector<Sample>& samples() const { return samples_; }

    static constexpr int kWidth = 1200;
    static constexpr int kHeight = 600;
    /// The picture as RGB rows, top row first.
    std::vector<uint8_t> Draw() const;
    /// Writes the picture as a PNG; false with `error` when the file cannot be written.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    std::vector<Sample> samples_;
    std::vector<double> marks_;
};

}  // namespace fi
