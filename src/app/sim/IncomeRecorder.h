#pragma once
// Watches a headless run for the income plot: at every minute of game time it reads the economy's
// record (money earned so far) and the income, then lets the bot it wraps, if any, play its frame.
#include <memory>

#include "IncomePlot.h"
#include "platform/host/SimBot.h"

namespace fi {

class IncomeRecorder : public SimBot {
public:
    explicit IncomeRecorder(SimBot* inner) : inner_(inner) {}
    void OnFrame(GameHost& host) override;
    IncomePlot& plot() { return plot_; }

private:
    SimBot* inner_;
    IncomePlot plot_;
    double nextSample_ = 60.0;
    double earnedBefore_ = 0;
    bool started_ = false;
};

}  // namespace fi
