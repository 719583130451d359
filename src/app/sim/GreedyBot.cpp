/*
 * Plays the game by itself through simulated touches and reports how the pacing went. OnFrame
 * updates the clock, lets Watch record milestones, moves the running gesture on and, once hands
 * and wait are free, picks the next move. PlayTutorial acts until Watch finds the tutorial over;
 * PlayFree starts when Watch sees input handed back. PlayFree works through queued steps first,
 * then lays missing routes, then makes the cheapest purchase. Milestones and upgrade times pile up
 * during the run, and the destructor turns them into the printed report.
 */
#include "GreedyBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <limits>

#include "game/cities/BuyFabricSc.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimTouchPoints.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/scenefile/ScenePath.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/ui/UIController.h"

namespace fi {

namespace {

constexpr float kRouteReach = 386.0f;  // the longest route the connection rules accept
constexpr double kGiveUpSeconds = 4.0;  // an action that cannot finish in this time is dropped

// By view: a path the bot looks up every few frames builds no string.
GameObject* At(GameHost& host, std::string_view path) { return ScenePath::Find(host.scene(), path).object; }

bool Shown(GameHost& host, std::string_view path) {
    GameObject* o = At(host, path);
    return o && o->activeInHierarchy();
}

GameController* Controller(GameHost& host) {
    GameObject* o = At(host, "GameController");
    return o ? o->GetComponent<GameController>() : nullptr;
}

// Minutes are padded to three places, so 754.9 s prints as " 12:34". The report relies on that
// padding for the space after words such as "the last at".
std::string Clock(double seconds) {
    char buf[32];
    const int s = static_cast<int>(seconds);
    std::snprintf(buf, sizeof buf, "%3d:%02d", s / 60, s % 60);
    return buf;
}

// Null entries are skipped, and the match is by object identity, not by name.
bool Listed(const std::vector<Transform*>& list, const GameObject* obj) {
    for (const Transform* t : list)
        if (t && t->gameObject() == obj) return true;
    return false;
}

// Only the yes or no of the touch search is used; the point it finds is dropped, and a null target
// counts as off screen.
bool OnScreen(GameHost& host, GameObject* target) {
    Vector2 p;
    std::string error;
    return target && SimTouchPoints::WorldTouch(host.scene(), target, p, error);
}

// A screen point whose ray meets open ground or water, not a building or a plot: a pan starts there.
bool OpenGroundPoint(GameHost& host, Vector2 near, Vector2& found) {
    Camera* camera = host.scene().physics().mainCamera();
    if (!camera) return false;
    const Input& in = host.scene().input();
    const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
    // Ring 0 is the wanted point itself. Each further ring steps out 6% of the width and 4% of the
    // height in eight directions 45 degrees apart, so ring 7 reaches 42% and 28%, and the nearest
    // fit wins.
    for (int ring = 0; ring < 8; ++ring)
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 0.785398f;
            Vector2 p{near.x + std::cos(a) * ring * w * 0.06f, near.y + std::sin(a) * ring * h * 0.04f};
            p.x = std::clamp(p.x, 10.0f, w - 10.0f);
            p.y = std::clamp(p.y, 10.0f, h - 10.0f);
            RaycastHit hit;
            if (!host.scene().physics().Raycast(camera->ScreenPointToRay(p), hit)) continue;
            const GameObject* o = hit.collider ? hit.collider->gameObject() : nullptr;
            if (o && (o->CompareTag("Ground") || o->CompareTag("Water"))) {
                found = p;
                return true;
            }
        }
    return false;
}

// Whether a city's demand names the goods `f` makes (its carrier model's clone, "Name(Clone)"; nothing
// when it has no model), read in place rather than by making the name for every city asked.
bool DemandsGoodsOf(const std::string& demand, const FactorySC* f) {
    if (!f || !f->Ship_Model) return demand.empty();
    constexpr std::string_view kClone = "(Clone)";
    const std::string& model = f->Ship_Model->name;
    const std::string_view text = demand;
    // The length is compared first, so the later substr never starts past the end, which would
    // throw. A model "Crate" matches "Crate(Clone)" but neither "Crate" nor "Crate2(Clone)".
    return text.size() == model.size() + kClone.size() && text.substr(0, model.size()) == model &&
           text.substr(model.size()) == kClone;
}

}  // namespace

// The report is printed when the bot is destroyed, so the bot has to live until the end of the run
// it describes.
GreedyBot::~GreedyBot() {
    std::cout << "\nBalance report (greedy bot)\n";
    for (const Milestone& m : milestones_)
        std::cout << "  " << Clock(m.seconds) << "  " << m.what << "  (money " << static_cast<long>(std::floor(m.money))
                  << ", income " << m.income << "/s)\n";
    std::cout << "  upgrades bought: " << upgradesBought_ << ", adverts watched: " << advertsWatched_ << "\n";
    // The pacing in one line: the longest wait for the next plot, isle or city level.
    double previous = 0, longest = 0, longestEnd = 0;
    int count = 0;
    for (const Milestone& m : milestones_) {
        // The rfind from position 0 is a test for the prefix. Waits are counted from time 0:
        // entries at 60, 200 and 250 s give a longest wait of 140 s ending at 200.
        if (m.what.rfind("bought ", 0) != 0 && m.what.find(" reached level ") == std::string::npos) continue;
        ++count;
        if (m.seconds - previous > longest) longest = m.seconds - previous, longestEnd = m.seconds;
        previous = m.seconds;
    }
    if (count > 0)
        std::cout << "  plots, isles and city levels: " << count << ", the last at" << Clock(previous)
                  << "; longest wait" << Clock(longest) << ", ending at" << Clock(longestEnd) << "\n";
    // Counting the upgrades too: the longest the player had nothing at all to buy or to see grow.
    std::vector<double> any = upgradeTimes_;
    for (const Milestone& m : milestones_)
        if (m.what.rfind("bought ", 0) == 0 || m.what.find(" reached level ") != std::string::npos) any.push_back(m.seconds);
    // Upgrades and milestones were collected in separate lists, so they must be sorted into one
    // timeline before the gaps between neighbours mean anything.
    std::sort(any.begin(), any.end());
    double before = 0, widest = 0, widestEnd = 0;
    for (double t : any) {
        if (t - before > widest) widest = t - before, widestEnd = t;
        before = t;
    }
    if (!any.empty())
        std::cout << "  with upgrades: longest wait" << Clock(widest) << ", ending at" << Clock(widestEnd)
                  << "; the last purchase at" << Clock(before) << "\n";
    std::cout.flush();
}

// Prints the line at once and keeps it for the final report, with money and income as they are
// now, or 0 while there is no GameController.
void GreedyBot::Say(GameHost& host, const std::string& what) {
    GameController* gc = Controller(host);
    Milestone m{now_, what, gc ? gc->Money : 0.0f, gc ? gc->Income : 0.0f};
    milestones_.push_back(m);
    std::cout << Clock(m.seconds) << "  " << what << "\n";
    std::cout.flush();
}

// The set insert succeeds only the first time a text is seen, so callers can repeat a note on
// every pass and it is printed once. Texts holding different names count as different notes.
void GreedyBot::Note(GameHost& host, const std::string& what) {
    if (noted_.insert(what).second) Say(host, what);
}

// Taking the later time means a short wait never cuts a longer one: with 2 s still to go,
// Wait(0.5) changes nothing.
void GreedyBot::Wait(double seconds) { waitUntil_ = std::max(waitUntil_, now_ + seconds); }

// OnFrame runs every frame and mostly waits. Laying routes and buying are kept out of it (not
// inlined): the WebAssembly engine compiles a function that keeps running again with its optimising
// compiler, at a cost that grows faster than the function's size, and OnFrame with the whole bot
// folded in cost more to compile than the bot's hour of play ran in it.
void GreedyBot::OnFrame(GameHost& host) {
    now_ = host.scene().time();
    // This comes before the early returns below, so milestones are recorded even while a gesture,
    // an advert or a wait holds the bot up. Their times can lag by up to ten frames.
    if (host.framesRun() % 10 == 0) Watch(host);
    // A gesture spreads over several frames, so it has to be moved on every frame, including
    // during a wait; nothing new is chosen until it ends.
    hands_.OnFrame(host);
    if (hands_.busy()) return;
    // An advert on screen: wait for its close control, then press it, as a player does.
    if (AdsService* ads = host.services().ads.get(); ads && ads->Overlay().showing) {
        // The return below is taken whether or not the advert could be closed, so no game action
        // is tried on a frame that began with one showing.
        if (ads->Overlay().canClose) {
            ads->Close();
            ++advertsWatched_;
        }
        return;
    }
    if (now_ < waitUntil_) return;
    // Between the end of the tutorial and the return of input neither branch runs, and the bot
    // only watches.
    if (!tutorialDone_) PlayTutorial(host);
    else if (inputBack_) PlayFree(host);
}

// Looks at the scene and records what changed since the last look. It also sets the two flags,
// tutorialDone_ and inputBack_, that OnFrame uses to choose between the phases; neither is cleared
// here once set.
void GreedyBot::Watch(GameHost& host) {
    static const char* kHints[][2] = {{"Canvas/Tutorial/Stage_1", "tutorial: drag the first route"},
                                      {"Canvas/Tutorial/Stage_3", "tutorial: 12 red units sold, open the red factory"},
                                      {"Canvas/Tutorial/Stage_4", "tutorial: buy a carrier"},
                                      {"Canvas/Tutorial/Stage_6", "tutorial: buy the green plot"},
                                      {"Canvas/Tutorial/Stage_7", "tutorial: connect the green factory"}};
    // A hint noted once is never noted again: it is not looked for any more. The notes only grow, so
    // a hint found among them is remembered as noted and the notes are not searched for it again.
    static_assert(std::size(kHints) == std::tuple_size_v<decltype(hintsNoted_)>);
    for (size_t i = 0; i < std::size(kHints); ++i) {
        if (hintsNoted_[i]) continue;
        // PlayTutorial notes one of these same texts itself, so a hint can already be among the
        // notes without having been found here.
        if (noted_.count(std::string_view(kHints[i][1]))) hintsNoted_[i] = true;
        else if (Shown(host, kHints[i][0])) Note(host, kHints[i][1]), hintsNoted_[i] = true;
    }
    // A frame count of 0 also passes the every-tenth test in OnFrame; a tutorial object missing or
    // inactive that early must not be taken for a finished tutorial.
    if (!tutorialDone_ && host.framesRun() > 2) {
        GameObject* tutorial = At(host, "Obuchenie");
        if (!tutorial || !tutorial->activeSelf()) {
            tutorialDone_ = true;
            Note(host, "tutorial done (gift received)");
        }
    }
    if (tutorialDone_ && !inputBack_) {
        GameObject* surface = At(host, "InputSurface");
        auto* pc = surface ? surface->GetComponent<PlayerController>() : nullptr;
        // Both signs are needed: the controller enabled and the blocker gone. Otherwise the first
        // free swipe could be made while input is still held back.
        if (pc && pc->enabled() && !Shown(host, "Canvas/UI_Blocker")) {
            inputBack_ = true;
            Note(host, "input handed back after the camera tour");
        }
    }
    GameController* gc = Controller(host);
    if (!gc) return;
    if (boughtSellers_.size() < gc->BuyFabric_Box.size()) boughtSellers_.resize(gc->BuyFabric_Box.size());
    for (size_t i = 0; i < gc->BuyFabric_Box.size(); ++i) {
        BuyFabricSc* seller = gc->BuyFabric_Box[i];
        // A seller switched off itself counts as bought; one hidden only through its parent does
        // not, which is why activeSelf is asked. Remembering the seller per place reports it once,
        // yet reports a different seller that later takes the same place.
        if (!seller || seller->gameObject()->activeSelf() || boughtSellers_[i] == seller) continue;
        boughtSellers_[i] = seller;
        Say(host, "bought " + (seller->Open ? seller->Open->name : std::string("?")) + " (" +
                      seller->gameObject()->name + ", " + std::to_string(seller->Cost) + ")");
    }
    if (watchedEnds_.size() < gc->CC_Box.size()) watchedEnds_.resize(gc->CC_Box.size());
    for (size_t i = 0; i < gc->CC_Box.size(); ++i) {
        ConnectionController* cc = gc->CC_Box[i];
        if (!cc) continue;
        WatchedEnd& watched = watchedEnds_[i];
        if (watched.end != cc) {  // a new end at this place: look it up once
            watched.end = cc;
            watched.city = cc->gameObject()->GetComponent<CityController>();
            watched.knownLevel = 1;
        }
        const CityController* city = watched.city;
        if (!city) continue;
        int& known = watched.knownLevel;
        // A city that rises from 1 to 3 between two looks gives a single milestone, for level 3.
        // Counting from 1 means a city first seen at level 2 is reported too.
        if (city->City_Lvl > known) {
            known = city->City_Lvl;
            Say(host, cc->gameObject()->name + " reached level " + std::to_string(known));
        }
    }
}

// Keeps no progress of its own: each pass acts on the stage now shown and then waits. A gesture
// that had no effect is therefore simply repeated while its stage is still on screen.
void GreedyBot::PlayTutorial(GameHost& host) {
    std::string error;
    auto tap = [&](const std::string& path) { return hands_.Tap(host, At(host, path), error); };
    if (Shown(host, "Canvas/LoadingMenu")) {
        if (Shown(host, "Canvas/LoadingMenu/ConsentDialog/Accept") &&
            hands_.Click(host, At(host, "Canvas/LoadingMenu/ConsentDialog/Accept"), error))
            Note(host, "consent accepted");
        Wait(0.5);
        return;
    }
    if (Shown(host, "Canvas/Tutorial/Stage_1")) {
        hands_.Drag(host, At(host, "Factory_Red_0"), At(host, "City_Port"), 0.6f, error);
        Wait(2.0);
    } else if (Shown(host, "Canvas/Tutorial/Stage_3")) {
        Note(host, "tutorial: 12 red units sold, open the red factory");
        tap("Factory_Red_0");
        Wait(0.8);
    } else if (Shown(host, "Canvas/Tutorial/Stage_4")) {
        GameObject* b = At(host, "Canvas/UpgradePanel/ShipRow/Button");
        auto* button = b ? b->GetComponent<Button>() : nullptr;
        // The click is made only once the button can be pressed; until then the stage is looked at
        // again every half second.
        if (Shown(host, "Canvas/UpgradePanel") && button && button->interactable) hands_.Click(host, b, error);
        Wait(0.5);
    } else if (Shown(host, "Canvas/Tutorial/Stage_6") || (Shown(host, "Plot_Green") && Shown(host, "Plot_Green/BuyButton"))) {
        // Buying takes two taps on the plot. The first brings up BuyButton, and the second is held
        // back while BuyNedostupno is showing. The wider condition above keeps this going while
        // BuyButton is out, even if the stage hint has gone.
        if (!Shown(host, "Plot_Green/BuyButton")) tap("Plot_Green");
        else if (!Shown(host, "Plot_Green/BuyNedostupno")) tap("Plot_Green");
        Wait(0.5);
    } else if (Shown(host, "Canvas/Tutorial/Stage_7")) {
        hands_.Drag(host, At(host, "Factory_Green"), At(host, "Factory_Red_0"), 0.6f, error);
        Wait(2.0);
    }
    if (!error.empty()) Note(host, "could not act: " + error);
}

// Does at most one thing per call. Queued steps come before everything else, so a purchase under
// way is never mixed with a new route or another purchase.
void GreedyBot::PlayFree(GameHost& host) {
    if (Shown(host, "Canvas/UI_Blocker") || Shown(host, "Canvas/LoadingMenu")) return;
    if (!actions_.empty()) {
        // A negative start time means the front step has not been tried yet, so the time limit
        // runs for each step separately.
        if (actionStarted_ < 0) actionStarted_ = now_;
        if (actions_.front()(host)) {
            actions_.pop_front();
            actionStarted_ = -1;
        } else if (now_ - actionStarted_ > kGiveUpSeconds) {
            // The whole queue goes, not just the stuck step, because the later steps build on it:
            // the upgrade click needs the panel that the tap before it opens.
            actions_.clear();
            actionStarted_ = -1;
        }
        return;
    }
    std::string error;
    // With the queue empty, an open panel is left over from an earlier upgrade or a dropped one.
    // It is closed before the bot drags or taps in the world.
    if (Shown(host, "Canvas/UpgradePanel")) {
        hands_.Click(host, At(host, "Canvas/UpgradePanel/Close"), error);
        Wait(0.3);
        return;
    }
    if (ConnectSomething(host)) return;
    if (BuySomething(host)) return;
    Wait(0.5);
}

// Returns true only when all targets are already on screen. Otherwise it starts at most one swipe
// towards their midpoint and returns false, so callers must call again after the swipe ends. A
// null target also gives false.
bool GreedyBot::Bring(GameHost& host, std::initializer_list<GameObject*> targets) {
    bool all = true;
    Vector3 mid;
    int n = 0;
    for (GameObject* t : targets) {
        if (!t) return false;
        all = all && OnScreen(host, t);
        mid = mid + t->transform()->position();
        ++n;
    }
    if (all || n == 0) return all;
    mid = mid * (1.0f / static_cast<float>(n));
    GameObject* surface = At(host, "InputSurface");
    auto* pc = surface ? surface->GetComponent<PlayerController>() : nullptr;
    Camera* camera = host.scene().physics().mainCamera();
    if (!pc || !camera) return false;
    const Input& in = host.scene().input();
    const float w = static_cast<float>(in.screenWidth), h = static_cast<float>(in.screenHeight);
    // Whole-number division: 2400 by 1080 gives 2, and a screen wider than high gives 0, in which
    // case dy below stays 0.
    const int q = in.screenHeight / std::max(1, in.screenWidth);
    // Where the camera has to stand to centre the midpoint: straight back along its view.
    const Vector3 cam = camera->transform()->position();
    const Ray centre = camera->ScreenPointToRay(Vector2{w * 0.5f, h * 0.5f});
    // The distance along the view ray to height 0: from height 100 with a direction y of -0.5 it
    // is 200. A level view has no such point, and 0 avoids the division.
    const float along = centre.direction.y != 0 ? -centre.origin.y / centre.direction.y : 0.0f;
    const Vector3 seen = centre.origin + centre.direction * along;  // the ground point at the screen's centre
    // The goal stays 2 units inside the camera's limits. The limits must lie at least 4 apart, as
    // clamp needs its lower bound not above its upper one.
    auto inside = [](float v, float lo, float hi) { return std::clamp(v, lo + 2.0f, hi - 2.0f); };
    const float wantX = inside(cam.x + (mid.x - seen.x), pc->X_Ogranichenie_Min, pc->X_Ogranichenie_Max);
    const float wantZ = inside(cam.z + (mid.z - seen.z), pc->Z_Ogranichenie_Min, pc->Z_Ogranichenie_Max);
    // The pan follows the finger's travel: across, Sensitivity_X a screen width; along, Sensitivity_Y
    // times the height-to-width quotient a screen height; both opposite to the finger.
    float dx = -(wantX - cam.x) * w / pc->Sensitivity_X;
    // The minus sign turns camera travel into finger travel: with a width of 1000 and a
    // Sensitivity_X of 50, moving 10 units towards higher x takes a dx of -200 pixels.
    float dy = q > 0 ? -(wantZ - cam.z) * h / (pc->Sensitivity_Y * static_cast<float>(q)) : 0.0f;
    // One swipe covers at most 80% of the screen each way. Both parts shrink by the same factor to
    // keep the direction: a dx of -1600 on a width of 1000 halves dy too. Farther targets take
    // several calls.
    const float fit = std::min({1.0f, w * 0.8f / std::max(1.0f, std::fabs(dx)), h * 0.8f / std::max(1.0f, std::fabs(dy))});
    dx *= fit;
    dy *= fit;
    // So small a travel means the camera already stands as near as its limits allow, and another
    // swipe would not help. The callers' own limits on tries and time end the attempt.
    if (std::fabs(dx) < 2.0f && std::fabs(dy) < 2.0f) {
        Note(host, "could not bring " + std::string(targets.begin()[0]->name) + " onto the screen");
        return false;
    }
    Vector2 from;
    // Starting half the travel back from the centre puts the middle of the swipe at the middle of
    // the screen: a dx of -400 on a width of 1000 runs from 700 to 300.
    if (!OpenGroundPoint(host, Vector2{w * 0.5f - dx * 0.5f, h * 0.5f - dy * 0.5f}, from)) return false;
    Vector2 to{std::clamp(from.x + dx, 5.0f, w - 5.0f), std::clamp(from.y + dy, 5.0f, h - 5.0f)};
    std::string error;
    hands_.Swipe(host, from, to, 0.3f, error);
    return false;
}

// Returns true when it has begun a drag or is still panning towards one, which ends the pass;
// false means no route is left to try, and PlayFree goes on to buying.
[[gnu::noinline]] bool GreedyBot::ConnectSomething(GameHost& host) {
    GameController* gc = Controller(host);
    if (!gc) return false;
    for (FactorySC* f : gc->Fabric_Box) {
        if (!f || !f->gameObject()->activeInHierarchy()) continue;
        GameObject* self = f->gameObject();
        auto* cc = self->GetComponent<ConnectionController>();
        if (!cc) continue;
        const Vector3 at = self->transform()->position();
        std::vector<GameObject*> partners;
        GameObject* nearestCity = nullptr;
        float nearest = std::numeric_limits<float>::max();
        bool demanded = false;
        for (ConnectionController* other : gc->CC_Box) {
            if (!other || other == cc || !other->gameObject()->activeInHierarchy()) continue;
            GameObject* o = other->gameObject();
            const float d = (o->transform()->position() - at).magnitude();
            if (d > kRouteReach) continue;
            if (auto* user = o->GetComponent<FactorySC>()) {
                // Another factory is a partner when this one is among the sources it needs, so the
                // drag runs from supplier to user.
                for (GameObject* need : user->NeedResourseBox)
                    if (need == self) partners.push_back(o);
            } else if (auto* city = o->GetComponent<CityController>()) {
                if (DemandsGoodsOf(city->Name_Res_1, f) || DemandsGoodsOf(city->Name_Res_2, f)) {
                    partners.push_back(o);
                    demanded = true;
                }
                if (d < nearest) nearest = d, nearestCity = o;
            }
        }
        // When no city in reach demands the goods, the nearest one is taken instead, so that the
        // factory still gets an outlet.
        if (!demanded && nearestCity) partners.push_back(nearestCity);
        for (GameObject* p : partners) {
            if (Listed(cc->ConnectBox, p)) continue;
            // A pair not tried before starts at 0. The count rises ahead of each drag, so refused
            // drags and drags that made no link both use up one of the three tries; a finished
            // link is already skipped through ConnectBox.
            int& tries = failedRoutes_[self->name + ">" + p->name];
            if (tries >= 3) continue;
            if (!Bring(host, {self, p})) {
                Wait(0.1);
                ++pans_;
                // The first 39 unsuccessful rounds return and look again after 0.1 s. The 40th
                // falls through and drags anyway, so a pair that never fits on the screen uses up
                // its tries instead of blocking the other routes.
                if (pans_ < 40) return true;
            }
            pans_ = 0;
            ++tries;
            std::string error;
            if (!hands_.Drag(host, self, p, 0.6f, error)) {
                Note(host, "could not drag " + self->name + " to " + p->name + ": " + error);
                continue;
            }
            Note(host, "route " + self->name + " -> " + p->name);
            Wait(1.5);
            return true;
        }
    }
    return false;
}

// Picks the single cheapest item among plots and useful upgrades and queues the steps that buy it.
// Nothing is bought on the spot: the steps run from PlayFree in later frames.
[[gnu::noinline]] bool GreedyBot::BuySomething(GameHost& host) {
    GameController* gc = Controller(host);
    if (!gc) return false;
    struct Choice {
        int cost = std::numeric_limits<int>::max();
        BuyFabricSc* plot = nullptr;
        FactorySC* factory = nullptr;
        std::string row;
    } best;
    // The strict comparison keeps the first of equal prices, and plots are looked at before
    // upgrades, so a plot wins a tie.
    for (BuyFabricSc* s : gc->BuyFabric_Box)
        if (s && s->gameObject()->activeInHierarchy() && s->Cost < best.cost) best = {s->Cost, s, nullptr, ""};
    for (FactorySC* f : gc->Fabric_Box) {
        if (!f || !f->gameObject()->activeInHierarchy() || f->LinesCount == 0) continue;
        auto consider = [&](const std::vector<int32_t>& costs, int level, const char* row) {
            if (level < 1 || level > static_cast<int>(costs.size())) return;
            // The list is indexed by the level being left: at level 2 the next upgrade costs
            // costs[1]. The check above keeps a level past the end of the list from being read.
            const int c = costs[static_cast<size_t>(level - 1)];
            if (c < best.cost) best = {c, nullptr, f, row};
        };
        if (f->Ship_Lvl < 4) consider(f->Ship_Cost_Box, f->Ship_Lvl, "ShipRow");
        // Faster production pays only when carriers take all of it and the inputs pile up waiting.
        const bool inputsPileUp = (!f->One_Res && !f->Two_Res) ||
                                  (f->ResValue_1 >= f->ResStock_1 * 0.5f && (!f->Two_Res || f->ResValue_2 >= f->ResStock_2 * 0.5f));
        // With a Stock of 50, speed is considered below a Value of 25 and storage from 49 up; in
        // between, neither is.
        if (f->Speed_Lvl < 10 && f->Value < f->Stock * 0.5f && inputsPileUp)
            consider(f->Speed_Cost_Box, f->Speed_Lvl, "SpeedRow");
        if (f->Stock_Lvl < 10 && f->Value >= f->Stock - 1) consider(f->Stock_Cost_Box, f->Stock_Lvl, "StockRow");
    }
    if (!best.plot && !best.factory) return false;
    // The bot saves for the cheapest item and does not look for another; the choice is made afresh
    // on the next pass.
    if (gc->Money < static_cast<float>(best.cost)) return false;
    if (best.plot) {
        BuyFabricSc* plot = best.plot;
        // Repeated until the plot is on screen, each call starting a further swipe if needed. The
        // plot is held as a plain pointer, so it has to outlive the queued steps.
        Then([this, plot](GameHost& h) { return !hands_.busy() && Bring(h, {plot->gameObject()}); });
        Then([this, plot](GameHost& h) {
            std::string e;
            return hands_.Tap(h, plot->gameObject(), e);
        });
        // The second tap confirms the purchase. The step counts as done if the plot has already
        // gone inactive, and otherwise waits for BuyButton to be out and BuyNedostupno to be off,
        // until the time limit drops it.
        Then([this, plot](GameHost& h) {
            if (hands_.busy()) return false;
            if (!plot->gameObject()->activeInHierarchy()) return true;
            if (!plot->BuyButton || !plot->BuyButton->activeSelf()) return false;
            if (plot->BuyNedostupno && plot->BuyNedostupno->activeSelf()) return false;
            std::string e;
            return hands_.Tap(h, plot->gameObject(), e);
        });
        Wait(0.2);
        return true;
    }
    FactorySC* f = best.factory;
    // The step that needs the row runs after this function has returned, so it captures a copy and
    // not a reference into best.
    const std::string row = best.row;
    Then([this, f](GameHost& h) { return !hands_.busy() && Bring(h, {f->gameObject()}); });
    Then([this, f](GameHost& h) {
        std::string e;
        return hands_.Tap(h, f->gameObject(), e);
    });
    Then([this, f, row](GameHost& h) {
        if (hands_.busy()) return false;
        GameObject* ctrl = At(h, "GameController");
        auto* panel = ctrl ? ctrl->GetComponent<UIController>() : nullptr;
        // The panel must belong to this factory: if the tap opened another one's panel, the click
        // would spend the money on the wrong upgrade.
        if (!panel || panel->FactoryController != f || !Shown(h, "Canvas/UpgradePanel")) return false;
        GameObject* b = At(h, "Canvas/UpgradePanel/" + row + "/Button");
        auto* button = b ? b->GetComponent<Button>() : nullptr;
        if (!button || !button->interactable) return false;
        std::string e;
        if (!hands_.Click(h, b, e)) return false;
        ++upgradesBought_;
        // These times feed the "with upgrades" line of the report; upgrades are not recorded as
        // milestones.
        upgradeTimes_.push_back(now_);
        return true;
    });
    Wait(0.2);
    return true;
}

}  // namespace fi
