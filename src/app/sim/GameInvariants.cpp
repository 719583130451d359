/*
 * Walks the components of a scene and writes one line of text for each rule they break, changing
 * nothing in the scene. Check recognises four component classes and hands each match to its own
 * checker together with a Report. The Report carries the object and the shared output list, and
 * its helpers do the comparing and the wording. A checker goes on after a broken rule, so one
 * component can add several lines.
 */
#include "GameInvariants.h"

#include <cmath>
#include <sstream>

#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/ScenePath.h"
#include "game/production/FactorySC.h"
#include "game/routes/LineMoverObject.h"

namespace fi {

namespace {

// The object's path is worked out only when a rule is broken: the checks run every frame.
struct Report {
    std::vector<std::string>& out;
    const GameObject* object;
    const char* className;

    template <typename... Parts>
    void Add(const Parts&... parts) {
        std::ostringstream line;
        line << ScenePath::Of(object) << " " << className;
        (line << ... << parts);
        out.push_back(line.str());
    }
    void Finite(const char* field, float v) {
        // NaN compares false with everything, so the range tests below would let it through; only
        // this test catches it.
        if (!std::isfinite(v)) Add(field, " is ", v, ", not a finite number");
    }
    void NotNegative(const char* field, double v) {
        if (v < 0) Add(field, " is ", v, ", below 0");
    }
    // A stock and its capacity: both finite, 0 <= value <= capacity.
    void Within(const char* field, float value, const char* capacityField, float capacity) {
        Finite(field, value);
        Finite(capacityField, capacity);
        NotNegative(field, value);
        NotNegative(capacityField, capacity);
        // Equal to the capacity is allowed. A Value of 12 with a Stock of 10 ends the line with
        // "FactorySC.Value is 12, above Stock 10".
        if (value > capacity) Add(field, " is ", value, ", above ", capacityField, " ", capacity);
    }
    void Level(const char* field, int32_t level, int32_t top) {
        if (level < 1 || level > top) Add(field, " is ", level, ", outside 1 to ", top);
    }
};

// The Report comes by value, so setting className here touches only this copy; the output list
// behind it is still the shared one.
void CheckFactory(const FactorySC& f, Report r) {
    r.className = "FactorySC";
    r.Within(".Value", f.Value, "Stock", f.Stock);
    r.Within(".ResValue_1", f.ResValue_1, "ResStock_1", f.ResStock_1);
    r.Within(".ResValue_2", f.ResValue_2, "ResStock_2", f.ResStock_2);
    r.Finite(".Speed", f.Speed);
    r.NotNegative(".Speed", f.Speed);
    r.Level(".Speed_Lvl", f.Speed_Lvl, FactorySC::kTopSpeedLvl);
    r.Level(".Stock_Lvl", f.Stock_Lvl, FactorySC::kTopStockLvl);
    r.Level(".Ship_Lvl", f.Ship_Lvl, FactorySC::kTopShipLvl);
    r.NotNegative(".ShipWaitingCount", f.ShipWaitingCount);
    r.NotNegative(".RealShipWaitingCount", f.RealShipWaitingCount);
    r.NotNegative(".ShipStock", f.ShipStock);
    r.NotNegative(".ShipValue", f.ShipValue);
    r.NotNegative(".LinesCount", f.LinesCount);
    r.NotNegative(".ShipUpgradeCount", f.ShipUpgradeCount);
    r.NotNegative(".ShipsComming", f.ShipsComming);
    // The size is cast to signed because a negative LinesCount would otherwise turn into a huge
    // unsigned number and be reported here as well.
    if (f.LinesCount > static_cast<int32_t>(f.Lines.size()))
        r.Add(".LinesCount is ", f.LinesCount, ", more than the ", f.Lines.size(), " routes in Lines");
}

void CheckCity(const CityController& c, Report r) {
    r.className = "CityController";
    r.Level(".City_Lvl", c.City_Lvl, CityController::kTopLevel);
    r.NotNegative(".res_Red", c.res_Red);
    r.NotNegative(".res_Green", c.res_Green);
}

void CheckMoney(const GameController& g, Report r) {
    r.className = "GameController";
    r.Finite(".Money", g.Money);
    r.NotNegative(".Money", g.Money);
    r.Finite(".Income", g.Income);
    r.NotNegative(".Income", g.Income);
}

// A carrier of a laid-out route stays on its loop: it heads for one of the route's points and is inside
// the box around them.
void CheckCarrier(const LineMoverObject& m, Report r) {
    r.className = "LineMoverObject";
    // The marker index runs down to -1 over an unloading stop and is set back to 0 on leaving.
    if (m.StockPogruzkaCount < -1 || m.StockPogruzkaCount > static_cast<int32_t>(m.Stock_Box.size()))
        r.Add(".StockPogruzkaCount is ", m.StockPogruzkaCount, ", outside -1 to ", m.Stock_Box.size());
    const Transform* points[] = {m.Pos_1, m.Pos_2, m.Pos_3, m.Pos_4, m.Pos_5, m.Pos_6};
    // The first four points are required before the loop can be judged. Pos_5 and Pos_6 are
    // optional and are skipped below when null.
    if (!m.Pos_1 || !m.Pos_2 || !m.Pos_3 || !m.Pos_4) return;  // not laid out yet
    bool known = false;
    Vector3 low = m.Pos_1->position(), high = low;
    for (const Transform* p : points) {
        if (!p) continue;
        // The target is compared by pointer, so another transform standing at the same place does
        // not count.
        known = known || p == m.ActivePos;
        const Vector3 q = p->position();
        low = Vector3(std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z));
        high = Vector3(std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z));
    }
    if (!known) r.Add(".ActivePos is not one of the route's points");
    const Vector3 at = m.transform()->position();
    const float e = GameInvariants::kRouteMargin;
    // The finite tests come first in the condition because a NaN coordinate would pass all the
    // comparisons after them. With points from x 10 to 40 and the 1.5 margin, 41.4 passes and 41.6
    // is reported.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || at.x < low.x - e || at.x > high.x + e ||
        at.y < low.y - e || at.y > high.y + e || at.z < low.z - e || at.z > high.z + e)
        r.Add(" is at (", at.x, ", ", at.y, ", ", at.z, "), off its route (", low.x, "..", high.x, ", ", low.z, "..",
              high.z, ")");
}

}  // namespace

std::vector<std::string> GameInvariants::Check(const Scene& scene) {
    std::vector<std::string> broken;
    scene.ForEachObject([&](GameObject* obj) {
        for (const auto& owned : obj->components()) {
            Component* c = owned.get();
            Report r{broken, obj, ""};
            // A failed cast gives null and moves on to the next class; a component of none of the
            // four classes adds nothing.
            if (auto* f = dynamic_cast<FactorySC*>(c)) CheckFactory(*f, r);
            else if (auto* city = dynamic_cast<CityController*>(c)) CheckCity(*city, r);
            else if (auto* g = dynamic_cast<GameController*>(c)) CheckMoney(*g, r);
            else if (auto* m = dynamic_cast<LineMoverObject*>(c)) CheckCarrier(*m, r);
        }
    });
    return broken;
}

}  // namespace fi
