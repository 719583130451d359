#pragma once
// The balance bot: plays a map as an eager new player would, through taps, drags and UI clicks only,
// and prints when each milestone is reached, so a designer sees the pacing after every change.
//
// It follows the tutorial's hints; afterwards it connects every building it owns to the partners
// that use its goods (a factory that consumes them, a city that demands them, or the nearest city
// when none demands them yet) and always buys the cheapest useful thing it can afford: the next plot
// for sale, a carrier upgrade, a speed upgrade for a factory that sells all it makes, or a stock
// upgrade for a factory whose stock is full.
#include <array>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlayerHands.h"
#include "platform/host/SimBot.h"

class BuyFabricSc;
class CityController;
class ConnectionController;
class FactorySC;

namespace fi {

class GameObject;

class GreedyBot : public SimBot {
public:
    ~GreedyBot() override;
    void OnFrame(GameHost& host) override;

    struct Milestone {
        double seconds;
        std::string what;
        float money;
        float income;
    };
    const std::vector<Milestone>& milestones() const { return milestones_; }

private:
    using Action = std::function<bool(GameHost&)>;  // true when done; false to try again next frame

    void Watch(GameHost& host);
    void PlayTutorial(GameHost& host);
    void PlayFree(GameHost& host);
    bool ConnectSomething(GameHost& host);
    bool BuySomething(GameHost& host);
    // True when every target shows on the screen; otherwise starts a pan of the camera toward their
    // midpoint (false), as a player slides the map to what they want to reach.
    bool Bring(GameHost& host, std::initializer_list<GameObject*> targets);
    void Then(Action a) { actions_.push_back(std::move(a)); }
    void Wait(double seconds);
    void Note(GameHost& host, const std::string& what);
    void Say(GameHost& host, const std::string& what);

    PlayerHands hands_;
    std::deque<Action> actions_;
    double waitUntil_ = 0;
    double actionStarted_ = -1;  // when the action at the queue's front was first tried
    double now_ = 0;
    bool tutorialDone_ = false;
    bool inputBack_ = false;
    // Looked up by view (std::less<>): checking a hint every few frames builds no string.
    std::set<std::string, std::less<>> noted_;
    std::array<bool, 5> hintsNoted_{};  // the tutorial's hints (Watch) known to be among the notes
    // What the watch found for the game's connection ends, by their place in its list: the city on
    // that end (none for a factory) and its level as last seen, so a watch looks up neither again.
    struct WatchedEnd {
        const ConnectionController* end = nullptr;
        const CityController* city = nullptr;
        int knownLevel = 1;
    };
    std::vector<WatchedEnd> watchedEnds_;
    std::vector<const BuyFabricSc*> boughtSellers_;  // by place in the game's list: plots already told as bought
    std::map<std::string, int> failedRoutes_;
    std::vector<Milestone> milestones_;
    int pans_ = 0;  // pans in a row toward one route's ends
    int upgradesBought_ = 0;
    std::vector<double> upgradeTimes_;
    int advertsWatched_ = 0;
};

}  // namespace fi
