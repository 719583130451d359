// The layout of a new route: waypoints at the two buildings, segment holders, carrier slots.
#include <gtest/gtest.h>

#include "game/routes/RouteTestGame.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

namespace {

// Makes routes by dragging between buildings, then checks where the waypoints, segment holders and
// carrier slots of the finished route ended up and what they refer to. Find gathers the parts
// after the drag, and the tests compare them with the buildings' anchors, with each other or with
// the loading factory's settings. Lookup goes by holder name because the loading factory changes
// the child order. Array indexes run one behind the names, so slot[0] sits under Otrezok_1.
struct Laid {
    fi::GameObject* route = nullptr;
    fi::Transform* geometry = nullptr;
    LineMoverObject* slot[4] = {};  // Transform_1 .. Transform_4, found by name whatever the child order
    fi::Transform* holder[4] = {};
};

// Relies on the geometry being the route's first child and the slot being the first child of its
// holder. The result points into the live scene: positions read through it are current, and it is
// valid only as long as the route exists.
Laid Find(fi::GameObject* route) {
    Laid l;
    l.route = route;
    l.geometry = route->transform()->GetChild(0);
    for (int k = 1; k <= 4; ++k) {
        l.holder[k - 1] = l.geometry->Find("Otrezok_" + std::to_string(k));
        l.slot[k - 1] = l.holder[k - 1]->GetChild(0)->gameObject()->GetComponent<LineMoverObject>();
    }
    return l;
}

void ExpectNear(fi::Vector3 a, fi::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

// The buildings lie diagonally, 80 apart in x and 60 in z, so a midpoint wrong in either axis
// shows up.
TEST(LineController, PutsSegmentHoldersAtGroundMidpointsAtTheGeometryHeight) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_A", {80, 0, 60});
    g.Drag(factory, city);
    ASSERT_EQ(g.Routes().size(), 1u);
    Laid l = Find(g.Routes()[0]);
    const float height = l.geometry->position().y;
    const LineMoverObject& c = *l.slot[0];
    // Holder k lies between waypoints k and k+1, and the fourth closes the ring from Pos_4 back to
    // Pos_1. The stops Pos_5 and Pos_6 play no part in placing holders.
    struct Pair { fi::Transform* a; fi::Transform* b; } pairs[4] = {
        {c.Pos_1, c.Pos_2}, {c.Pos_2, c.Pos_3}, {c.Pos_3, c.Pos_4}, {c.Pos_4, c.Pos_1}};
    for (int k = 0; k < 4; ++k) {
        fi::Vector3 a = pairs[k].a->position(), b = pairs[k].b->position();
        fi::Vector3 p = l.holder[k]->position();
        EXPECT_NEAR(p.x, (a.x + b.x) / 2, 1e-4f) << "holder " << k + 1;
        EXPECT_NEAR(p.z, (a.z + b.z) / 2, 1e-4f) << "holder " << k + 1;
        EXPECT_FLOAT_EQ(p.y, height) << "holder " << k + 1;  // the lane markers sit at other heights
    }
}

TEST(LineController, GivesEverySlotTheRouteAndItsStartingTarget) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_A", {100, 0, 0});
    g.Drag(factory, city);
    Laid l = Find(g.Routes()[0]);
    const LineMoverObject& first = *l.slot[0];
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(l.slot[k]->Pos_1, first.Pos_1);
        EXPECT_EQ(l.slot[k]->Pos_5, first.Pos_5);
        EXPECT_EQ(l.slot[k]->Pos_6, first.Pos_6);
        // Each slot must refer to itself here, not to the slot it was set up alongside.
        EXPECT_EQ(l.slot[k]->MyShip, l.slot[k]);
        EXPECT_TRUE(l.slot[k]->gameObject()->activeSelf());
    }
    // Slots 1 and 3 already stand on their target, so they begin with a stop. Slots 2 and 4 start
    // between stops and head for the end of their lane, Pos_3 and Pos_1.
    EXPECT_EQ(l.slot[0]->ActivePos, first.Pos_5);
    EXPECT_EQ(l.slot[1]->ActivePos, first.Pos_3);
    EXPECT_EQ(l.slot[2]->ActivePos, first.Pos_6);
    EXPECT_EQ(l.slot[3]->ActivePos, first.Pos_1);
    // Slots 1 and 3 stand on their stops; 2 and 4 on their holders, in the lane middles.
    ExpectNear(l.slot[0]->transform()->position(), first.Pos_5->position(), "slot 1 on the loading point");
    ExpectNear(l.slot[2]->transform()->position(), first.Pos_6->position(), "slot 3 on the unloading point");
    fi::Vector3 h2 = l.holder[1]->position(), s2 = l.slot[1]->transform()->position();
    EXPECT_NEAR(s2.x, h2.x, 1e-4f);
    EXPECT_NEAR(s2.z, h2.z, 1e-4f);
    EXPECT_NEAR(s2.y, h2.y + 0.1f, 1e-4f);  // keeps its own local height on the holder
    // Slot 2 faces Pos_3 about the vertical axis.
    fi::Vector3 toPos3 = first.Pos_3->position() - s2;
    fi::Vector3 fwd = l.slot[1]->transform()->forward();
    // The turn ignores any height difference to Pos_3, so the slot stays level; the expected
    // direction below is flattened for the same reason.
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
    // Both vectors have length 1, so a dot product above 0.9999 means they are less than one
    // degree apart.
    EXPECT_GT(fi::Vector3::Dot(fwd, fi::Vector3(toPos3.x, 0, toPos3.z).normalized()), 0.9999f);
    // Slot 1 faces along Pos_1 to Pos_5.
    fi::Vector3 lane = (first.Pos_5->position() - first.Pos_1->position()).normalized();
    // Unlike the check for slot 2, this direction keeps its height component.
    EXPECT_GT(fi::Vector3::Dot(l.slot[0]->transform()->forward(), lane), 0.9999f);
}

// Splits the drag in two: DragOver turns the factory's head towards the city, and UpFinderVoid
// then makes the route. The marker positions have to be read between the two calls, since turning
// the head moves them.
TEST(LineController, TakesWaypointsFromTheLaneMarkersAndAnchorsAndHandsThemToTheBuildingRoots) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_A", {100, 0, 0});
    g.DragOver(factory, city.root->transform()->position());
    // Where the markers are when the route is made.
    fi::Transform* lane0 = factory.anchor->GetChild(0);
    fi::Vector3 f0 = lane0->position(), f1 = factory.anchor->GetChild(1)->position();
    fi::Vector3 fa = factory.anchor->position(), ca = city.anchor->position();
    fi::Vector3 c0 = city.anchor->GetChild(0)->position(), c1 = city.anchor->GetChild(1)->position();
    factory.endpoint->UpFinderVoid();
    const LineMoverObject& c = *Find(g.Routes()[0]).slot[0];
    // The loading building supplies Pos_1, Pos_2 and Pos_5, the unloading one Pos_3, Pos_4 and
    // Pos_6. The corners come from the anchor's first two children, the stops from the anchor
    // itself.
    struct Row { fi::Transform* waypoint; fi::Vector3 where; const Building* owner; const char* what; } rows[6] = {
        {c.Pos_1, f0, &factory, "Pos_1"}, {c.Pos_2, f1, &factory, "Pos_2"}, {c.Pos_3, c0, &city, "Pos_3"},
        {c.Pos_4, c1, &city, "Pos_4"},    {c.Pos_5, fa, &factory, "Pos_5"}, {c.Pos_6, ca, &city, "Pos_6"}};
    for (const Row& r : rows) {
        ASSERT_NE(r.waypoint, nullptr) << r.what;
        ExpectNear(r.waypoint->position(), r.where, r.what);
        // The parent is the building root and not the anchor. Under the anchor, the waypoints
        // would swing along with the next drag and bend an existing route.
        EXPECT_EQ(r.waypoint->parent(), r.owner->root->transform()) << r.what;
    }
    // Three waypoints under each building root, beside the building's own children.
    int underFactory = 0;
    // Instantiated copies carry "(Clone)" in their name, which separates the waypoints from the
    // building's own children; each match adds 1.
    for (fi::Transform* t : factory.root->transform()->children()) underFactory += t->gameObject()->name.find("(Clone)") != std::string::npos;
    EXPECT_EQ(underFactory, 3);

    // A later drag that turns the factory's head leaves this route's waypoints in place.
    g.DragOver(factory, {-50, 0, -50});
    ExpectNear(c.Pos_1->position(), f0, "Pos_1 after a later turn");
    ExpectNear(c.Pos_5->position(), fa, "Pos_5 after a later turn");
    // Proves that the later drag really moved the anchor; otherwise the two checks above would
    // pass without showing anything.
    EXPECT_GT(fi::Vector3::Distance(factory.anchor->position(), fa), 1.0f);
}

TEST(LineController, RecordsTheUnloadingEndAsCityOrFactory) {
    RouteTestGame g;
    Building a = g.Factory("Factory_A", {0, 0, 0});
    Building b = g.Factory("Factory_B", {100, 0, 0});
    Building city = g.City("City_A", {0, 0, 100});
    b.factory->NeedResourseBox.push_back(a.root);
    g.Drag(a, b);
    g.Drag(a, city);
    fi::GameObject* toFactory = g.Route("Factory_A_to_Factory_B");
    fi::GameObject* toCity = g.Route("Factory_A_to_City_A");
    ASSERT_TRUE(toFactory && toCity);
    // Reads a field by its name through the type information, so a renamed field breaks this at
    // run time, not at compile time. std::get also throws if the field holds something other than
    // a component pointer.
    auto dump = [](fi::GameObject* route, const char* field) {
        LineController* lc = route->transform()->GetChild(0)->gameObject()->GetComponent<LineController>();
        const fi::FieldInfo* f = lc->type().FindField(field);
        return std::get<fi::Component*>(f->get(*lc, 0));
    };
    EXPECT_EQ(dump(toFactory, "PogruzkaFactory"), a.factory);
    EXPECT_EQ(dump(toFactory, "RazgruzkaFactory"), b.factory);
    // Just one of RazgruzkaFactory and CityProdazja is set for a route; the other stays null, as
    // the city route below shows the other way round.
    EXPECT_EQ(dump(toFactory, "CityProdazja"), nullptr);
    EXPECT_EQ(dump(toCity, "PogruzkaFactory"), a.factory);
    EXPECT_EQ(dump(toCity, "RazgruzkaFactory"), nullptr);
    EXPECT_EQ(dump(toCity, "CityProdazja"), city.city);
}

// An upgrade count of 1, plus the model that comes with the first route, gives two cargo models.
// Handed out in child order 1, 3, 2, 4, they land in slots 1 and 3, which start at the two stops;
// in plain order slot 2 would get the second one.
TEST(LineController, LoadingFactoryReordersHoldersSoCargoGoesToTheStopsFirst) {
    RouteTestGame g;
    Building factory = g.Factory("Factory_A", {0, 0, 0});
    Building city = g.City("City_A", {100, 0, 0});
    factory.factory->Ship_Model = g.MakeShipTemplate("Ship_Red", 3);
    factory.factory->ShipUpgradeCount = 1;  // carrier level 2 restored before the first route
    g.Drag(factory, city);
    Laid l = Find(g.Routes()[0]);
    const char* order[4] = {"Otrezok_1", "Otrezok_3", "Otrezok_2", "Otrezok_4"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(l.geometry->GetChild(i)->gameObject()->name, order[i]);
    // Cargo in the slot that starts at the loading point and the one that starts at the unloading point.
    auto cargo = [&](int k) { return l.slot[k]->transform()->childCount(); };
    EXPECT_EQ(cargo(0), 1);
    EXPECT_EQ(cargo(1), 0);
    EXPECT_EQ(cargo(2), 1);
    EXPECT_EQ(cargo(3), 0);
    EXPECT_EQ(l.slot[0]->transform()->GetChild(0)->gameObject()->name, "Ship_Red(Clone)");
    // One stock entry for each of the 3 markers the ship template was made with.
    EXPECT_EQ(l.slot[0]->Stock_Box.size(), 3u);
    // The layout keeps its own references: slot 3 still starts at the unloading point.
    EXPECT_EQ(l.slot[2]->ActivePos, l.slot[2]->Pos_6);
}
