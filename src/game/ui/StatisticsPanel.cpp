/*
 * Fills the labels and bars of an open panel from the recorded statistics and the cities' current
 * stock. Opening refreshes at once, and the per-frame update then repeats the same refresh when a
 * second has passed since the last one. Each refresh rebuilds its texts from scratch, so nothing
 * carries over between passes except the time stamp. The helpers at the top turn object, route and
 * cargo names into what the player reads.
 */
#include "game/ui/StatisticsPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/routes/ConnectionController.h"
#include "game/stats/GameStatistics.h"

FI_DEFINE_TYPE(StatisticsPanel)

namespace {

constexpr double kRefreshSeconds = 1.0;

// "Ship_Red(Clone)" -> "Red"; the turquoise goods carry their old name in the cargo model.
std::string GoodsName(const std::string& cargo) {
    std::string s = cargo;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (s.rfind("Ship_", 0) == 0) s = s.substr(5);
    if (const size_t at = s.find("(Clone)"); at != std::string::npos) s = s.substr(0, at);
    return s == "Biruza" ? "Turquoise" : s;
}

std::string Spaced(std::string name) {
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// The name a player reads on the map: a city's name label (a "CityName" text among its parts), or
// the object's name with spaces.
const fi::TextMesh* NameLabel(const fi::Transform* t) {
    // Depth first, in child order, and the first label found wins. A "CityName" object without a
    // text of its own is still searched below.
    for (const fi::Transform* c : t->children()) {
        if (c->gameObject()->name == "CityName")
            if (auto* label = c->gameObject()->GetComponent<fi::TextMesh>()) return label;
        if (const fi::TextMesh* below = NameLabel(c)) return below;
    }
    return nullptr;
}

std::string ShownName(const fi::GameObject* o, const std::string& objectName) {
    const fi::TextMesh* label = o ? NameLabel(o->transform()) : nullptr;
    // A missing object, a missing label and an empty label all fall back to the object name, so a
    // row is not left nameless for want of a label.
    return label && !label->text.empty() ? label->text : Spaced(objectName);
}

std::string ShownName(const fi::Scene* scene, const std::string& objectName) {
    return ShownName(scene ? scene->Find(objectName) : nullptr, objectName);
}

// "Factory_Red_0_to_City_Port" -> "Factory Red 0 > Saltport".
std::string RouteLabel(const fi::Scene* scene, const std::string& route) {
    const size_t at = route.find("_to_");
    if (at == std::string::npos) return Spaced(route);
    // The 4 skips "_to_" itself. In "Factory_Red_0_to_City_Port" the mark is at 13, so the ends
    // are the first 13 characters and everything from 17 on.
    return ShownName(scene, route.substr(0, at)) + " > " + ShownName(scene, route.substr(at + 4));
}

}  // namespace

void StatisticsPanel::Reflect(fi::TypeBuilder<StatisticsPanel>& t) {
    t.field("GC", &StatisticsPanel::GC)
        .field("Stats", &StatisticsPanel::Stats)
        .field("Bars", &StatisticsPanel::Bars)
        .field("BarsHeight", &StatisticsPanel::BarsHeight)
        .field("PeakText", &StatisticsPanel::PeakText)
        .field("TotalText", &StatisticsPanel::TotalText)
        .field("RoutesText", &StatisticsPanel::RoutesText)
        .field("CitiesText", &StatisticsPanel::CitiesText)
        .field("MaxRoutes", &StatisticsPanel::MaxRoutes)
        .op("Open", &StatisticsPanel::Open)
        .op("Close", &StatisticsPanel::Close)
        .op("Refresh", &StatisticsPanel::Refresh);
}

void StatisticsPanel::Open() {
    gameObject()->SetActive(true);
    // Refreshing here also restarts the one-second wait, so the update that follows does not
    // repeat the work.
    Refresh();
    if (GC) GC->LowVibr();
}

void StatisticsPanel::Close() {
    gameObject()->SetActive(false);
    if (GC) GC->LowVibr();
}

void StatisticsPanel::Update() {
    const double now = scene() ? scene()->time() : 0.0;
    // The initial -1 means no refresh has happened yet, which lets the first update through
    // without waiting.
    if (refreshedAt_ >= 0 && now - refreshedAt_ < kRefreshSeconds) return;
    Refresh();
}

std::string StatisticsPanel::ShortMoney(double value) {
    char buf[32];
    // The size without its sign picks the unit, while the signed value is printed: -2500 becomes
    // "-2.5K".
    const double a = std::fabs(value);
    if (a < 1000.0) std::snprintf(buf, sizeof buf, "%.0f", value);
    else if (a < 1e6) std::snprintf(buf, sizeof buf, "%.1fK", value / 1e3);
    else if (a < 1e9) std::snprintf(buf, sizeof buf, "%.1fM", value / 1e6);
    else std::snprintf(buf, sizeof buf, "%.1fB", value / 1e9);
    return buf;
}

void StatisticsPanel::Refresh() {
    // Stamped before the check below, so a panel without statistics also tries only once a second.
    refreshedAt_ = scene() ? scene()->time() : 0.0;
    if (!Stats) return;

    // The graph: one bar a minute, the oldest at the left, scaled to the hour's peak.
    float peak = 0;
    for (int m = 0; m < GameStatistics::kMinutes; ++m) peak = std::max(peak, Stats->earnedPerSecond(m));
    if (Bars) {
        // Decremented before use: with 60 bars the first one reads minute 59 and the last one
        // minute 0.
        int minutesAgo = Bars->childCount();  // the last bar shows the minute just past
        for (fi::Transform* barTransform : Bars->children()) {
            --minutesAgo;
            fi::GameObject* bar = barTransform->gameObject();
            const float rate = Stats->earnedPerSecond(minutesAgo);
            // A minute without income hides its bar, and the peak test keeps the division below
            // from dividing by zero.
            const bool shown = rate > 0 && peak > 0;
            bar->SetActive(shown);
            // With a height of 400 and a peak of 50, a rate of 10 gives 80. A rate of 0.1 would
            // give 0.8 and is raised to 2, so a small income still shows.
            if (auto* rect = bar->GetComponent<fi::UIRect>(); rect && shown)
                rect->sizeDelta.y = std::max(2.0f, BarsHeight * rate / peak);
        }
    }
    if (PeakText)
        PeakText->text = Stats->minutesRecorded() == 0 ? "Money a second: the first minute is still running"
                                                      : "Money a second, last hour (top " + ShortMoney(peak) + "/s)";
    if (TotalText) TotalText->text = "Earned in total: " + ShortMoney(Stats->earnedTotal());

    if (RoutesText) {
        std::vector<std::pair<int32_t, std::string>> rows;
        // Until a first minute has closed in this run, the rows use the count of the minute in
        // progress, and their wording says so.
        const bool running = Stats->minutesClosedThisRun() == 0;
        for (const auto& [name, count] : Stats->routes())
            rows.emplace_back(running ? count.thisMinute : count.lastMinute, name);
        // Busiest first; the stable sort keeps routes with equal counts in the order they came, so
        // ties do not swap places between refreshes.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::string text;
        int shown = 0;
        for (const auto& [perMinute, name] : rows) {
            // Compared before it is incremented: a limit of 10 writes ten rows and stops at the
            // eleventh.
            if (shown++ == MaxRoutes) break;
            text += RouteLabel(scene(), name) + ": " + std::to_string(perMinute) + (running ? " so far this minute\n" : " a minute\n");
        }
        if (rows.empty()) text = "No deliveries since the game started";
        else if (text.back() == '\n') text.pop_back();
        RoutesText->text = text;
    }

    if (CitiesText && GC) {
        std::string text;
        for (ConnectionController* cc : GC->CC_Box) {
            if (!cc || !cc->gameObject()->activeInHierarchy()) continue;
            auto* city = cc->gameObject()->GetComponent<CityController>();
            if (!city) continue;
            const int lvl = city->City_Lvl;
            text += ShownName(cc->gameObject(), cc->gameObject()->name) + ", level " + std::to_string(lvl);
            // Level 1 uses entry 0. A level below 1 wraps round to a huge index, which the size
            // checks below catch before either list is read.
            const size_t at = static_cast<size_t>(lvl - 1);
            if (lvl >= 5 || at >= city->Res_Red_Max.size() || at >= city->Res_Green_Max.size()) {
                text += ": top level\n";
                continue;
            }
            const int need1 = city->Res_Red_Max[at], need2 = city->Res_Green_Max[at];
            // Each good counts for at most its own half, so a surplus of one cannot stand in for
            // the other; a need of zero or less counts as met.
            auto part = [](int have, int need) { return need <= 0 ? 1.0 : std::min(1.0, double(have) / need); };
            // With 30/40 and 5/40 this is 50 * (0.75 + 0.125) = 43.75, shown as 43. Rounding down
            // keeps 100% for when both needs are met.
            const int percent = static_cast<int>(std::floor(50.0 * (part(city->res_Red, need1) + part(city->res_Green, need2))));
            text += ": " + std::to_string(percent) + "% to level " + std::to_string(lvl + 1) + " (" +
                    GoodsName(city->Name_Res_1) + " " + std::to_string(city->res_Red) + "/" + std::to_string(need1) + ", " +
                    GoodsName(city->Name_Res_2) + " " + std::to_string(city->res_Green) + "/" + std::to_string(need2) + ")\n";
        }
        if (!text.empty()) text.pop_back();
        CitiesText->text = text;
    }
}
