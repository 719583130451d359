/*
 * Keeps one table of bot names and makers that both functions walk, so a bot added there can be
 * made and is listed at once.
 */
#include "SimBots.h"

#include "RandomBot.h"

#include <functional>
#include <utility>

#include "GreedyBot.h"

namespace fi {

namespace {

// Name and maker of every bot; the balance bot joins this list.
const std::vector<std::pair<std::string, std::function<std::unique_ptr<SimBot>()>>>& Bots() {
    // Each call of a maker gives a new bot; the random one starts from seed 1 and never asks for a
    // restart.
    static const std::vector<std::pair<std::string, std::function<std::unique_ptr<SimBot>()>>> bots = {
        {"random", [] { return std::make_unique<RandomBot>(1); }},
        {"greedy", [] { return std::unique_ptr<SimBot>(std::make_unique<GreedyBot>()); }},
    };
    return bots;
}

}  // namespace

std::unique_ptr<SimBot> MakeSimBot(const std::string& name) {
    for (const auto& [n, make] : Bots())
        if (n == name) return make();
    return nullptr;
}

std::vector<std::string> SimBotNames() {
    std::vector<std::string> names;
    for (const auto& [n, make] : Bots()) names.push_back(n);
    return names;
}

}  // namespace fi
