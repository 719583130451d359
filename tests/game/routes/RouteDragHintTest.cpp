// The map answers a route drag: the building the drag would connect to lights up as taking or
// refusing the route, and lifting on a refusing building shows why beside it for a moment. Played
// through pointer input on a small map.
#include <gtest/gtest.h>

#include "game/input/MapTestScene.h"
#include "game/routes/RouteDragHint.h"

namespace {

using fi::testing::Building;
using fi::testing::MapTestScene;

// Red factory in the south; the port and a factory that makes blue (no trade with red) near it; the
// green factory that uses red; a second city; a city 400 units north of the red factory.
struct DragMap {
    MapTestScene m;
    Building red = m.AddFactory("Factory_Red_0", {-60, 0, -180});
    Building port = m.AddCity("City_Port", {60, 0, -180});
    Building blue = m.AddFactory("Factory_Blue", {60, 0, -60});
    Building green = m.AddFactory("Factory_Green", {-60, 0, -60});
    Building hill = m.AddCity("City_Hill", {60, 0, 60});
    Building farCity = m.AddCity("City_Far", {-60, 0, 220});
    fi::Vector2 ground = m.ScreenOf(fi::Vector3{0, 0, 0});
    RouteDragHint* hint = nullptr;
    fi::GameObject* will = nullptr;
    fi::GameObject* willNot = nullptr;
    fi::TextMesh* reason = nullptr;

    DragMap() {
        green.factory->NeedResourseBox = {red.root};
        fi::GameObject* obj = m.scene.CreateObject("RouteDragHint");
        hint = obj->AddComponent<RouteDragHint>();
        will = m.scene.CreateObject("WillConnect", obj->transform());
        will->transform()->SetPosition({0, 0.5f, 0});
        willNot = m.scene.CreateObject("WillNotConnect", obj->transform());
        willNot->transform()->SetPosition({0, 0.5f, 0});
        reason = m.scene.CreateObject("Reason", obj->transform())->AddComponent<fi::TextMesh>();
        hint->WillConnect = will;
        hint->WillNotConnect = willNot;
        hint->Reason = reason;
        m.pc->DragHint = hint;
        m.Start();
    }
    fi::Vector2 At(const Building& b) { return m.ScreenOf(b.touchPoint); }
    // Presses on `from`, passes over the ground and comes to rest on `to`, finger still down.
    void DragOnto(const Building& from, const Building& to) {
        m.Down(0, At(from));
        m.DragTo(0, At(from), ground);
        m.DragTo(0, ground, At(to));
    }
    void Lift(const Building& on) { m.Up(0, At(on)); }
    bool LitUnder(const fi::GameObject* mark, const Building& b) {
        const fi::Vector3 p = mark->transform()->position(), at = b.root->transform()->position();
        return mark->activeSelf() && p.x == at.x && p.z == at.z;
    }
};

TEST(RouteDragHint, TheBuildingThatWouldTakeTheRouteLightsUpAsWillBeMadeAndGoesDarkOffIt) {
    DragMap d;
    d.m.Down(0, d.At(d.red));
    d.m.DragTo(0, d.At(d.red), d.ground);
    EXPECT_FALSE(d.will->activeSelf());
    EXPECT_FALSE(d.willNot->activeSelf());

    d.m.DragTo(0, d.ground, d.At(d.port));
    EXPECT_TRUE(d.LitUnder(d.will, d.port));
    EXPECT_FALSE(d.willNot->activeSelf());

    // Back over the ground the selection is dropped, and so is the light.
    d.m.DragTo(0, d.At(d.port), d.ground);
    EXPECT_FALSE(d.will->activeSelf());

    d.m.DragTo(0, d.ground, d.At(d.port));
    d.Lift(d.port);
    EXPECT_EQ(d.m.Routes().size(), 1u);
    EXPECT_FALSE(d.will->activeSelf());
    EXPECT_FALSE(d.willNot->activeSelf());
    EXPECT_FALSE(d.hint->reasonShown());  // an accepted route needs no word
}

TEST(RouteDragHint, TheLightStaysOnTheSelectedBuildingWhileTheFingerCrossesAnother) {
    DragMap d;
    d.DragOnto(d.red, d.port);
    d.m.DragTo(0, d.At(d.port), d.At(d.blue), 1);  // in one move, never over the ground
    EXPECT_TRUE(d.LitUnder(d.will, d.port));   // lifting now still connects to the port
    d.Lift(d.blue);
    ASSERT_EQ(d.m.Routes().size(), 1u);
    EXPECT_EQ(d.m.Routes()[0]->name, "Factory_Red_0_to_City_Port");
}

TEST(RouteDragHint, ASecondFingerPutsTheLightOut) {
    DragMap d;
    d.DragOnto(d.red, d.port);
    ASSERT_TRUE(d.will->activeSelf());
    d.m.Down(1, d.ground);
    EXPECT_FALSE(d.will->activeSelf());
    EXPECT_FALSE(d.willNot->activeSelf());
}

struct RefusalCase {
    const char* name;
    Building DragMap::*from;
    Building DragMap::*to;
    bool routeFirst;  // the same two buildings were connected before, from `to` to `from`
    const char* reason;
};

TEST(RouteDragHint, ARefusingBuildingLightsUpAsWillNotAndSaysWhyForAMoment) {
    const RefusalCase cases[] = {
        {"factory onto a city out of reach", &DragMap::red, &DragMap::farCity, false, "too far"},
        {"factory onto a factory with no goods in common", &DragMap::red, &DragMap::blue, false, "nothing to trade"},
        {"city onto a city", &DragMap::port, &DragMap::hill, false, "nothing to trade"},
        {"the same pair again, drawn the other way", &DragMap::port, &DragMap::red, true, "already connected"},
        {"a consumer onto its supplier again", &DragMap::red, &DragMap::green, true, "already connected"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        DragMap d;
        Building& from = d.*(c.from);
        Building& to = d.*(c.to);
        if (c.routeFirst) {
            d.DragOnto(to, from);
            d.Lift(from);
            ASSERT_EQ(d.m.Routes().size(), 1u);
        }
        const size_t routes = d.m.Routes().size();

        d.DragOnto(from, to);
        EXPECT_TRUE(d.LitUnder(d.willNot, to));
        EXPECT_FALSE(d.will->activeSelf());

        d.Lift(to);
        EXPECT_EQ(d.m.Routes().size(), routes);  // the rules are unchanged: nothing is built
        EXPECT_FALSE(d.willNot->activeSelf());
        ASSERT_TRUE(d.hint->reasonShown());
        EXPECT_EQ(d.reason->text, c.reason);
        const fi::Vector3 at = d.reason->transform()->position(), root = to.root->transform()->position();
        EXPECT_EQ(at, root + d.hint->ReasonOffset);

        // A moment later it is gone.
        d.m.Frames(static_cast<int>(d.hint->ReasonSeconds * 60) + 2);
        EXPECT_FALSE(d.hint->reasonShown());
        EXPECT_FALSE(d.reason->gameObject()->activeSelf());
    }
}

TEST(RouteDragHint, LettingGoOnTheGroundSaysNothing) {
    DragMap d;
    d.DragOnto(d.red, d.blue);
    d.m.DragTo(0, d.At(d.blue), d.ground);
    d.m.Up(0, d.ground);
    EXPECT_FALSE(d.hint->reasonShown());
    EXPECT_FALSE(d.willNot->activeSelf());
}

// The light must tell the truth: for every pair of buildings, "will be made" exactly when lifting
// there makes a route.
TEST(RouteDragHint, TheLightAgreesWithTheRouteThatLiftingMakes) {
    const std::vector<Building DragMap::*> all = {&DragMap::red, &DragMap::port, &DragMap::blue,
                                                  &DragMap::green, &DragMap::hill, &DragMap::farCity};
    for (auto from : all)
        for (auto to : all) {
            if (from == to) continue;
            DragMap d;
            SCOPED_TRACE((d.*from).root->name + " onto " + (d.*to).root->name);
            d.DragOnto(d.*from, d.*to);
            const bool lit = d.will->activeSelf();
            EXPECT_NE(lit, d.willNot->activeSelf());
            d.Lift(d.*to);
            EXPECT_EQ(d.m.Routes().size(), lit ? 1u : 0u);
            EXPECT_EQ(d.hint->reasonShown(), !lit);
        }
}

}  // namespace
