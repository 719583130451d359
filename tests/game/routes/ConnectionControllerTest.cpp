// Route drawing from a building and the rules that accept or refuse a route.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/routes/RouteTestGame.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

namespace {

// A finger's path is played over buildings, and the tests check which route, if any, comes of it.
// DragOver moves the finger to a position and may select a partner, UpFinderVoid lifts it and
// draws the route to the partner still selected, and Drag plays the whole gesture between two
// buildings. The outcome is read from the route objects, the factories' Lines, the partner lists
// at both ends, the two points of the drag line and the counted haptic ticks. Partner lists hold
// root transforms, so Lists looks for the partner's root.
bool Lists(const Building& b, const Building& partner) {
    auto& box = b.endpoint->ConnectBox;
    return std::find(box.begin(), box.end(), partner.root->transform()) != box.end();
}

}  // namespace

// ---------------------------------------------------------------- distance

struct DistanceCase {
    const char* what;
    // The factory stands at the origin, so this is also the offset whose length is measured.
    fi::Vector3 cityPosition;
    bool connects;
};

class RouteDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(RouteDistance, AllowsUpTo386UnitsBetweenTheBuildingRoots) {
    const DistanceCase& c = GetParam();
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", fi::Vector3(0, 0, 0));
    Building city = g.City("City_A", c.cityPosition);
    g.Drag(factory, city);
    EXPECT_EQ(g.Routes().size(), c.connects ? 1u : 0u) << c.what;
    EXPECT_EQ(Lists(factory, city), c.connects) << c.what;
}

// The limit is measured in three dimensions and includes its own value. 190 squared plus 336
// squared is 36100 + 112896 = 148996, exactly 386 squared, so that diagonal connects. 385 squared
// plus 30 squared is 149125, a length of about 386.17, so the raised city is refused though its
// ground distance fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteDistance,
    ::testing::Values(DistanceCase{"exactly 386 along x", {386.0f, 0, 0}, true},
                      DistanceCase{"exactly 386 on a diagonal (190, 336)", {190.0f, 0, 336.0f}, true},
                      DistanceCase{"just beyond 386 along x", {386.01f, 0, 0}, false},
                      DistanceCase{"just beyond on the diagonal", {190.0f, 0, 336.01f}, false},
                      // 385 on the ground but 30 higher: beyond 386 in three dimensions.
                      DistanceCase{"385 on the ground, 30 up", {0, 30.0f, 385.0f}, false}));

// ---------------------------------------------------------------- tags and goods

struct TagCase {
    const char* what;
    bool dragFromFirst;        // drag from building 1 onto building 2, else from 2 onto 1
    bool secondIsCity;         // building 2 is a city
    bool firstIsCity;          // building 1 is a city
    // This flag and the next need a factory at the consuming end, since the test writes to that
    // factory's NeedResourseBox.
    bool secondConsumesFirst;  // building 1 in building 2's NeedResourseBox
    bool firstConsumesSecond;  // building 2 in building 1's NeedResourseBox
    const char* routeName;     // nullptr: refused
    // The building whose factory receives the route and where the carriers load; nullptr in
    // refused cases, which end before it is read.
    const char* loadingName;
    // Strong ticks expected for the drag; 0 does not mean refused, as the reverse route is made
    // without one.
    int strongTicks;
};

class RouteTagsAndGoods : public ::testing::TestWithParam<TagCase> {};

TEST_P(RouteTagsAndGoods, DecidesRouteDirectionNameAndHaptics) {
    const TagCase& c = GetParam();
    RouteTestGame g;
    // The buildings stand 100 apart, within the distance limit, so tags and goods alone decide.
    Building one = c.firstIsCity ? g.City("One", {0, 0, 0}) : g.Factory("One", {0, 0, 0});
    Building two = c.secondIsCity ? g.City("Two", {100, 0, 0}) : g.Factory("Two", {100, 0, 0});
    if (c.secondConsumesFirst) two.factory->NeedResourseBox.push_back(one.root);
    if (c.firstConsumesSecond) one.factory->NeedResourseBox.push_back(two.root);

    if (c.dragFromFirst)
        g.Drag(one, two);
    else
        g.Drag(two, one);

    std::vector<fi::GameObject*> routes = g.Routes();
    // A refusal must leave no trace: no route, partner, strong tick or effect. Returning here also
    // keeps the null loadingName from reaching the std::string below.
    if (!c.routeName) {
        EXPECT_TRUE(routes.empty()) << c.what;
        EXPECT_TRUE(one.endpoint->ConnectBox.empty()) << c.what;
        EXPECT_TRUE(two.endpoint->ConnectBox.empty()) << c.what;
        EXPECT_EQ(g.StrongTicks(), 0u) << c.what;
        EXPECT_EQ(g.Effects(one) + g.Effects(two), 0) << c.what;
        return;
    }
    ASSERT_EQ(routes.size(), 1u) << c.what;
    fi::GameObject* route = routes[0];
    EXPECT_EQ(route->name, c.routeName) << c.what;
    // Handed to the loading factory only.
    Building& loading = std::string(c.loadingName) == "One" ? one : two;
    Building& unloading = &loading == &one ? two : one;
    ASSERT_NE(loading.factory, nullptr) << c.what;
    EXPECT_EQ(loading.factory->Lines, std::vector<fi::GameObject*>{route}) << c.what;
    if (unloading.factory) {
        EXPECT_TRUE(unloading.factory->Lines.empty()) << c.what;
    }
    // The carriers load at the loading building and unload at the other.
    fi::Transform* geometry = route->transform()->GetChild(0);
    // The first carrier is found by its place in the tree: route, geometry, then two first
    // children down. Pos_5 has to lie under the loading building and Pos_6 under the unloading
    // one, which checks the direction of travel apart from the route's name.
    LineMoverObject* carrier = geometry->GetChild(0)->GetChild(0)->gameObject()->GetComponent<LineMoverObject>();
    EXPECT_TRUE(carrier->Pos_5->IsChildOf(loading.root->transform())) << c.what;
    EXPECT_TRUE(carrier->Pos_6->IsChildOf(unloading.root->transform())) << c.what;
    EXPECT_TRUE(geometry->gameObject()->activeSelf()) << c.what;
    // Partners at both ends, effects at both touch points.
    EXPECT_TRUE(Lists(one, two)) << c.what;
    EXPECT_TRUE(Lists(two, one)) << c.what;
    EXPECT_EQ(g.Effects(one), 1) << c.what;
    EXPECT_EQ(g.Effects(two), 1) << c.what;
    EXPECT_EQ(g.StrongTicks(), static_cast<size_t>(c.strongTicks)) << c.what;
}

// Goods decide the direction between factories. When One is dragged onto Two and One consumes
// Two's goods, they must flow from Two, so the route becomes Two_to_One, Two gets it and no strong
// tick is given. If each consumes the other's goods, the dragging factory's own direction wins.
// For a city dragged onto a factory, name and loading part ways: the route is called Two_to_One,
// yet it loads at One, the factory, and gives the strong tick.
INSTANTIATE_TEST_SUITE_P(
    Table, RouteTagsAndGoods,
    ::testing::Values(
        TagCase{"factory onto city", true, true, false, false, false, "One_to_Two", "One", 1},
        TagCase{"factory onto a factory that consumes its goods", true, false, false, true, false, "One_to_Two", "One",
                1},
        TagCase{"factory onto a factory whose goods it consumes: reverse route", true, false, false, false, true,
                "Two_to_One", "Two", 0},
        TagCase{"factories consuming each other's goods: from the dragging one", true, false, false, true, true,
                "One_to_Two", "One", 1},
        TagCase{"the same pair dragged the other way", false, false, false, true, true, "Two_to_One", "Two", 1},
        TagCase{"factories with no goods relation", true, false, false, false, false, nullptr, nullptr, 0},
        TagCase{"city onto factory: named city first, loads at the factory", false, true, false, false, false,
                "Two_to_One", "One", 1},
        TagCase{"city onto city", true, true, true, false, false, nullptr, nullptr, 0}));

// ---------------------------------------------------------------- one route per pair

TEST(ConnectionController, RefusesASecondRouteBetweenTheSamePairInEitherDirection) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_A", {100, 0, 0});
    g.Drag(factory, city);
    // This drag and the next are refused, one from each end; the single strong tick belongs to the
    // first drag.
    g.Drag(factory, city);
    g.Drag(city, factory);
    EXPECT_EQ(g.Routes().size(), 1u);
    EXPECT_EQ(factory.endpoint->ConnectBox.size(), 1u);
    EXPECT_EQ(city.endpoint->ConnectBox.size(), 1u);
    EXPECT_EQ(factory.endpoint->connectCount(), 1);
    EXPECT_EQ(g.StrongTicks(), 1u);
}

TEST(ConnectionController, RefusesTheReverseOfAFactoryRouteDrawnFromTheOtherEnd) {
    RouteTestGame g;
    Building a = g.Factory("Factory_A", {0, 0, 0});
    Building b = g.Factory("Factory_B", {100, 0, 0});
    b.factory->NeedResourseBox.push_back(a.root);
    g.Drag(b, a);  // reverse route A to B
    g.Drag(a, b);  // the same route drawn the ordinary way
    // The pair has to count as connected from A's side too, though B drew the route; otherwise the
    // second drag would lay a second Factory_A_to_Factory_B.
    ASSERT_EQ(g.Routes().size(), 1u);
    EXPECT_EQ(g.Routes()[0]->name, "Factory_A_to_Factory_B");
}

TEST(ConnectionController, AllowsManyRoutesFromOneBuilding) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building c1 = g.City("City_1", {100, 0, 0});
    Building c2 = g.City("City_2", {0, 0, 100});
    Building c3 = g.City("City_3", {-100, 0, 0});
    g.Drag(factory, c1);
    // Dragged from the city's end, yet City_2 still takes the second place in the factory's list
    // and its route joins the factory's Lines.
    g.Drag(c2, factory);
    g.Drag(factory, c3);
    EXPECT_EQ(g.Routes().size(), 3u);
    ASSERT_EQ(factory.endpoint->ConnectBox.size(), 3u);
    EXPECT_EQ(factory.endpoint->ConnectBox[0], c1.root->transform());
    EXPECT_EQ(factory.endpoint->ConnectBox[1], c2.root->transform());
    EXPECT_EQ(factory.endpoint->ConnectBox[2], c3.root->transform());
    EXPECT_EQ(factory.factory->Lines.size(), 3u);
}

// ---------------------------------------------------------------- selection while the finger moves

TEST(ConnectionController, KeepsTheFirstBuildingUnderTheFingerUntilTheFingerLeavesBuildings) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building x = g.City("City_X", {100, 0, 0});
    Building y = g.City("City_Y", {100, 0, 30});
    g.DragOver(factory, {40, 0, 40});
    EXPECT_EQ(factory.endpoint->selectedPartner(), nullptr);
    g.DragOver(factory, x.root->transform()->position());
    EXPECT_EQ(factory.endpoint->selectedPartner(), x.root->transform());
    EXPECT_EQ(g.LightTicks(), 1u);
    g.DragOver(factory, y.root->transform()->position());  // straight from X onto Y
    EXPECT_EQ(factory.endpoint->selectedPartner(), x.root->transform());
    EXPECT_EQ(g.LightTicks(), 1u);
    // The finger is over Y now, but the route goes to X, the selection still held; lifting then
    // clears it.
    factory.endpoint->UpFinderVoid();
    ASSERT_EQ(g.Routes().size(), 1u);
    EXPECT_EQ(g.Routes()[0]->name, "Factory_A_to_City_X");
    EXPECT_EQ(factory.endpoint->selectedPartner(), nullptr);
}

TEST(ConnectionController, GroundUnderTheFingerClearsTheSelectionAndLiftingMakesNoRoute) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_X", {100, 0, 0});
    g.DragOver(factory, city.root->transform()->position());
    ASSERT_EQ(factory.endpoint->selectedPartner(), city.root->transform());
    g.DragOver(factory, {60, 0, -40});
    EXPECT_EQ(factory.endpoint->selectedPartner(), nullptr);
    // With the selection gone, lifting makes no route and puts the drag line away by setting both
    // its points to zero.
    factory.endpoint->UpFinderVoid();
    EXPECT_TRUE(g.Routes().empty());
    EXPECT_TRUE(factory.endpoint->ConnectBox.empty());
    // The drag line is hidden.
    EXPECT_EQ(factory.liner->GetPosition(0), fi::Vector3::zero());
    EXPECT_EQ(factory.liner->GetPosition(1), fi::Vector3::zero());
}

TEST(ConnectionController, AfterPassingOverGroundTheNextBuildingIsSelected) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building x = g.City("City_X", {100, 0, 0});
    Building y = g.City("City_Y", {0, 0, 100});
    g.DragOver(factory, x.root->transform()->position());
    // This stop on the ground frees the selection; moving straight on to City_Y would have kept
    // City_X.
    g.DragOver(factory, {50, 0, 50});
    g.DragOver(factory, y.root->transform()->position());
    EXPECT_EQ(factory.endpoint->selectedPartner(), y.root->transform());
    EXPECT_EQ(g.LightTicks(), 2u);
    factory.endpoint->UpFinderVoid();
    ASSERT_EQ(g.Routes().size(), 1u);
    EXPECT_EQ(g.Routes()[0]->name, "Factory_A_to_City_Y");
}

TEST(ConnectionController, OwnTouchPointCollapsesTheLineAndKeepsTheSelection) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_X", {100, 0, 0});
    g.DragOver(factory, city.root->transform()->position());
    g.DragOver(factory, factory.root->transform()->position());
    EXPECT_EQ(factory.endpoint->selectedPartner(), city.root->transform());
    fi::Vector3 touch = factory.touchPoint->position();
    // Both points fall on the touch point in x and z but keep the liner's height, so the line has
    // no length while the finger is on its own building.
    fi::Vector3 expected(touch.x, factory.liner->transform()->position().y, touch.z);
    EXPECT_EQ(factory.liner->GetPosition(0), expected);
    EXPECT_EQ(factory.liner->GetPosition(1), expected);
    factory.endpoint->UpFinderVoid();
    ASSERT_EQ(g.Routes().size(), 1u);
    EXPECT_EQ(g.Routes()[0]->name, "Factory_A_to_City_X");
}

TEST(ConnectionController, DragOverGroundTurnsTheHeadAndDrawsTheLineAtTheLinerHeight) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    g.DragOver(factory, {30, 0, 0});
    // The head turns about the vertical axis only, towards +x.
    fi::Vector3 angles = factory.head->eulerAngles();
    EXPECT_NEAR(angles.y, 90.0f, 1e-3f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
    EXPECT_NEAR(angles.z, 0.0f, 1e-3f);
    const float height = factory.liner->transform()->position().y;
    fi::Vector3 anchor = factory.anchor->position();
    // The anchor turns with the head: facing +x it lies 3 units out from the origin. The line's
    // first point must equal the anchor as read here after the turn, so the head has to turn
    // before the line is drawn.
    EXPECT_NEAR(anchor.x, 3.0f, 1e-4f);
    EXPECT_EQ(factory.liner->GetPosition(0), fi::Vector3(anchor.x, height, anchor.z));
    EXPECT_EQ(factory.liner->GetPosition(1), fi::Vector3(30.0f, height, 0.0f));
}

TEST(ConnectionController, ARayThatHitsNothingLeavesTheLineAndSelectionAsTheyWere) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_X", {100, 0, 0});
    g.DragOver(factory, city.root->transform()->position());
    // A partner is selected first, so the line has a real shape and the selection a value that
    // could be lost.
    fi::Vector3 p0 = factory.liner->GetPosition(0), p1 = factory.liner->GetPosition(1);
    fi::RaycastHit hit;
    factory.endpoint->DragFinderVoid(fi::Ray{{0, 500, 0}, {0, 1, 0}}, hit, g.pc);  // pointing at the sky
    EXPECT_EQ(factory.endpoint->selectedPartner(), city.root->transform());
    EXPECT_EQ(factory.liner->GetPosition(0), p0);
    EXPECT_EQ(factory.liner->GetPosition(1), p1);
}

TEST(ConnectionController, SelectingAPartnerTurnsBothHeadsToFaceEachOther) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_X", {0, 0, 100});
    g.DragOver(factory, {-40, 0, 0});  // the factory head looks away first
    g.DragOver(factory, city.root->transform()->position());
    EXPECT_NEAR(city.head->eulerAngles().y, 180.0f, 1e-3f);  // the city faces the factory (-z)
    // The factory head was turned towards -x just before, so 0 here shows that it was turned back
    // rather than never moved.
    EXPECT_NEAR(factory.head->eulerAngles().y, 0.0f, 1e-3f);  // the factory faces the city (+z)
    const float height = factory.liner->transform()->position().y;
    fi::Vector3 a = factory.anchor->position(), q = city.anchor->position();
    EXPECT_EQ(factory.liner->GetPosition(0), fi::Vector3(a.x, height, a.z));
    // The line runs from anchor to anchor, not between building centres, so both heads have to be
    // turned before its points are set.
    EXPECT_EQ(factory.liner->GetPosition(1), fi::Vector3(q.x, height, q.z));
}

TEST(ConnectionController, TheRouteObjectKeepsTheDragLineBetweenTheAnchorsAndSitsAtTheTopLevel) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {10, 0, 0});
    Building city = g.City("City_X", {110, 0, 0});
    // A factory away from the origin and a liner turned by 30 degrees make the copied position and
    // angle differ from plain zeros.
    factory.liner->transform()->SetLocalEulerAngles(fi::Vector3(0, 30, 0));
    g.DragOver(factory, city.root->transform()->position());
    // Read before the finger lifts, because lifting moves both points of the drag line to zero.
    fi::Vector3 p0 = factory.liner->GetPosition(0), p1 = factory.liner->GetPosition(1);
    factory.endpoint->UpFinderVoid();
    fi::GameObject* route = g.Route("Factory_A_to_City_X");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->transform()->parent(), nullptr);
    fi::Vector3 rp = route->transform()->position(), lp = factory.liner->transform()->position();
    EXPECT_NEAR(rp.x, lp.x, 1e-4f);
    EXPECT_NEAR(rp.y, lp.y, 1e-4f);
    EXPECT_NEAR(route->transform()->eulerAngles().y, 30.0f, 1e-3f);
    fi::LineRenderer* line = route->GetComponent<fi::LineRenderer>();
    EXPECT_EQ(line->GetPosition(0), p0);
    EXPECT_EQ(line->GetPosition(1), p1);
    // The drag line itself is hidden.
    EXPECT_EQ(factory.liner->GetPosition(1), fi::Vector3::zero());
}

TEST(ConnectionController, ASecondPointerDropsTheDrawingWithoutARoute) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_X", {100, 0, 0});
    g.DragOver(factory, city.root->transform()->position());
    factory.endpoint->ResetVoid();
    EXPECT_EQ(factory.endpoint->selectedPartner(), nullptr);
    EXPECT_EQ(factory.liner->GetPosition(0), fi::Vector3::zero());
    EXPECT_EQ(factory.liner->GetPosition(1), fi::Vector3::zero());
    // Lifting after the reset has to find no partner; had the selection stayed, this would draw
    // the route.
    factory.endpoint->UpFinderVoid();
    EXPECT_TRUE(g.Routes().empty());
    EXPECT_EQ(g.StrongTicks(), 0u);
}
