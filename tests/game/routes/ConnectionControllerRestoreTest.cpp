// Saved routes: partner lists written at both ends, and rebuilt at start-up in two passes.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Log.h"
#include "game/routes/RouteTestGame.h"

using fi::testing::Building;
using fi::testing::RouteTestGame;

namespace {

// Routes are drawn on one map, or their keys written by hand, and a restart is then played by
// building a map on a copy of the store. Drawing a route saves the partner's name at both ends,
// under ConnectCount_ plus the building's name and an index, with the number of names under the
// same key without the index. The restore has to turn these back into one route per pair,
// rewriting the keys as it goes. Contents makes a map keyed by name, so that whole stores compare
// whatever their entry order and can seed a new store.
std::map<std::string, fi::PreferenceValue> Contents(const fi::PreferencesStore& store) {
    std::map<std::string, fi::PreferenceValue> out;
    for (const fi::PreferenceEntry& e : store.Entries()) out[e.key] = e.value;
    return out;
}

// One factory with three cities around it, and a second factory that consumes its goods.
struct Map {
    // Each city stands 100 units from the factory, well within reach of a route, so distance
    // refuses nothing here.
    explicit Map(fi::PreferencesStore* store) : g(store) {
        factory = g.Factory("Factory_F", {0, 0, 0});
        c1 = g.City("City_1", {100, 0, 0});
        c2 = g.City("City_2", {0, 0, 100});
        c3 = g.City("City_3", {-100, 0, 0});
        for (Building* b : {&c1, &c2, &c3}) b->city->SetEnabled(false);
    }
    // The start-up's two passes over the endpoints, in the given order.
    void Restore(std::initializer_list<Building*> order) {
        // Every endpoint finishes the first pass before one begins the second, because re-adding a
        // route in the second rewrites the keys of both its ends. Run building by building, a
        // later endpoint would start from keys an earlier one had already changed.
        for (Building* b : order) b->endpoint->PreLoading();
        for (Building* b : order) b->endpoint->PostLoading();
    }
    std::vector<std::string> PartnerNames(const Building& b) {
        std::vector<std::string> out;
        for (fi::Transform* t : b.endpoint->ConnectBox) out.push_back(t->gameObject()->name);
        return out;
    }
    // Goes by the count key alone: names left in the store beyond the count would not show up in
    // the result.
    std::vector<std::string> SavedNames(const std::string& building, fi::PreferencesStore& store) {
        std::vector<std::string> out;
        int n = store.GetInt("ConnectCount_" + building);
        for (int i = 0; i < n; ++i) out.push_back(store.GetString("ConnectCount_" + building + "_" + std::to_string(i)));
        return out;
    }

    RouteTestGame g;
    Building factory, c1, c2, c3;
};

}  // namespace

TEST(ConnectionControllerRestore, WritesThePartnerAtBothEnds) {
    fi::MemoryPreferencesStore store;
    Map m(&store);
    m.g.Drag(m.factory, m.c1);
    m.g.Drag(m.c2, m.factory);
    // The whole store is compared, so a key for City_3 or another extra key fails the test too.
    // Indexes follow drawing order, and the second route is saved in the same form although it was
    // dragged from the city's end.
    std::map<std::string, fi::PreferenceValue> expected = {
        {"ConnectCount_Factory_F", int32_t{2}},
        {"ConnectCount_Factory_F_0", std::string("City_1")},
        {"ConnectCount_Factory_F_1", std::string("City_2")},
        {"ConnectCount_City_1", int32_t{1}},
        {"ConnectCount_City_1_0", std::string("Factory_F")},
        {"ConnectCount_City_2", int32_t{1}},
        {"ConnectCount_City_2_0", std::string("Factory_F")}};
    EXPECT_EQ(Contents(store), expected);
}

TEST(ConnectionControllerRestore, AFreshStoreRestoresNothingAndWritesNothing) {
    fi::MemoryPreferencesStore store;
    Map m(&store);
    m.Restore({&m.factory, &m.c1, &m.c2, &m.c3});
    EXPECT_TRUE(m.g.Routes().empty());
    // Not even a count of 0 may be written for a building without routes.
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(m.factory.endpoint->connectCount(), 0);
}

TEST(ConnectionControllerRestore, EveryRouteComesBackOnceAndEveryBuildingKeepsItsPartners) {
    fi::MemoryPreferencesStore saved;
    {
        Map before(&saved);
        before.g.Drag(before.factory, before.c1);
        before.g.Drag(before.factory, before.c2);
        before.g.Drag(before.factory, before.c3);
    }
    // City_2 restores first: re-adding its route rewrites the factory's key 0 before the factory's
    // own pass has run.
    fi::MemoryPreferencesStore store(Contents(saved));
    Map after(&store);
    // City_2 re-adds its route first. The factory's saved names are City_1, City_2 and City_3;
    // City_2 is already a partner by then, so the factory adds the other two, and the last two
    // cities find their routes in place. A route is named from the end that restored it, hence
    // City_2_to_Factory_F beside Factory_F_to_City_1.
    after.Restore({&after.c2, &after.factory, &after.c1, &after.c3});

    std::vector<fi::GameObject*> routes = after.g.Routes();
    ASSERT_EQ(routes.size(), 3u);
    EXPECT_NE(after.g.Route("City_2_to_Factory_F"), nullptr);
    EXPECT_NE(after.g.Route("Factory_F_to_City_1"), nullptr);
    EXPECT_NE(after.g.Route("Factory_F_to_City_3"), nullptr);
    EXPECT_EQ(after.factory.factory->Lines.size(), 3u);
    // Partners in restore order, and the keys rewritten in that order.
    std::vector<std::string> restoreOrder = {"City_2", "City_1", "City_3"};
    EXPECT_EQ(after.PartnerNames(after.factory), restoreOrder);
    EXPECT_EQ(after.SavedNames("Factory_F", store), restoreOrder);
    for (Building* c : {&after.c1, &after.c2, &after.c3}) {
        EXPECT_EQ(after.PartnerNames(*c), std::vector<std::string>{"Factory_F"}) << c->root->name;
        EXPECT_EQ(after.SavedNames(c->root->name, store), std::vector<std::string>{"Factory_F"}) << c->root->name;
    }
    // Both ends face each other as after a drawn route, and the drag line is hidden again.
    EXPECT_EQ(after.factory.liner->GetPosition(1), fi::Vector3::zero());
    EXPECT_EQ(after.c2.liner->GetPosition(0), fi::Vector3::zero());

    // A further restart from the rewritten store gives the same three routes.
    fi::MemoryPreferencesStore again(Contents(store));
    Map third(&again);
    // Here the factory goes first and re-adds all three from its own list, so the order City_2,
    // City_1, City_3 holds even though the cities follow in another order.
    third.Restore({&third.factory, &third.c3, &third.c2, &third.c1});
    EXPECT_EQ(third.g.Routes().size(), 3u);
    EXPECT_EQ(third.PartnerNames(third.factory), restoreOrder);
}

TEST(ConnectionControllerRestore, ARestoredRouteIsLaidOutLikeADrawnOne) {
    fi::MemoryPreferencesStore saved;
    // Positions are copied out because the waypoints themselves go with the first game.
    fi::Vector3 drawn[6];
    {
        Map before(&saved);
        before.g.DragOver(before.factory, {-30, 0, -30});  // leave the head looking elsewhere first
        before.g.Drag(before.factory, before.c1);
        const LineMoverObject* c = before.g.Routes()[0]->transform()->GetChild(0)->GetChild(0)->GetChild(0)
                                       ->gameObject()->GetComponent<LineMoverObject>();
        fi::Transform* w[6] = {c->Pos_1, c->Pos_2, c->Pos_3, c->Pos_4, c->Pos_5, c->Pos_6};
        for (int i = 0; i < 6; ++i) drawn[i] = w[i]->position();
    }
    fi::MemoryPreferencesStore store(Contents(saved));
    Map after(&store);
    after.g.DragOver(after.c1, {130, 0, 40});  // heads turned some other way before the restore
    after.Restore({&after.factory, &after.c1});
    ASSERT_EQ(after.g.Routes().size(), 1u);
    const LineMoverObject* c = after.g.Routes()[0]->transform()->GetChild(0)->GetChild(0)->GetChild(0)
                                   ->gameObject()->GetComponent<LineMoverObject>();
    fi::Transform* w[6] = {c->Pos_1, c->Pos_2, c->Pos_3, c->Pos_4, c->Pos_5, c->Pos_6};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(w[i]->position().x, drawn[i].x, 1e-3f) << "Pos_" << i + 1;
        EXPECT_NEAR(w[i]->position().z, drawn[i].z, 1e-3f) << "Pos_" << i + 1;
    }
}

TEST(ConnectionControllerRestore, APartnerThatNoLongerExistsIsSkippedWithAWarning) {
    fi::MemoryPreferencesStore store(std::map<std::string, fi::PreferenceValue>{
        {"ConnectCount_Factory_F", int32_t{3}},
        {"ConnectCount_Factory_F_0", std::string("City_Gone")},
        {"ConnectCount_Factory_F_1", std::string("City_1")},
        {"ConnectCount_Factory_F_2", std::string("City_3")},
        {"ConnectCount_City_1", int32_t{1}},
        {"ConnectCount_City_1_0", std::string("Factory_F")}});
    Map m(&store);
    m.c3.root->SetActive(false);  // a building on a plot not bought counts as missing too
    // The log is shared by the whole program, so older lines are dropped before the warnings are
    // counted.
    fi::Log::Clear();
    m.Restore({&m.factory, &m.c1, &m.c2, &m.c3});
    ASSERT_EQ(m.g.Routes().size(), 1u);
    EXPECT_NE(m.g.Route("Factory_F_to_City_1"), nullptr);
    // City_1 was saved at index 1 of 3. With both its neighbours skipped it moves to index 0 and
    // the count drops to 1.
    EXPECT_EQ(m.SavedNames("Factory_F", store), std::vector<std::string>{"City_1"});
    int warnings = 0;
    for (const fi::LogLine& l : fi::Log::Lines())
        if (l.level == fi::LogLevel::Warning && l.text.find("Factory_F") != std::string::npos &&
            (l.text.find("\"City_Gone\"") != std::string::npos || l.text.find("\"City_3\"") != std::string::npos))
            ++warnings;
    EXPECT_EQ(warnings, 2);
}

TEST(ConnectionControllerRestore, TheGameStartsUpPastAPartnerThatNoLongerExists) {
    fi::MemoryPreferencesStore store(std::map<std::string, fi::PreferenceValue>{
        {"Obuch", int32_t{1}},
        {"Money", 250.0f},
        {"ConnectCount_City_1", int32_t{2}},
        {"ConnectCount_City_1_0", std::string("Factory_Removed")},
        {"ConnectCount_City_1_1", std::string("Factory_F")},
        {"ConnectCount_Factory_F", int32_t{1}},
        {"ConnectCount_Factory_F_0", std::string("City_1")}});
    Map m(&store);
    // City_1 stands first in the list, and its first saved partner is the missing one: the restore
    // has to pass over index 0 and still take Factory_F from index 1. The route is therefore named
    // from City_1.
    m.g.gc->CC_Box = {m.c1.endpoint, m.factory.endpoint, m.c2.endpoint, m.c3.endpoint};
    m.g.gc->Loading = false;
    m.g.gc->SetEnabled(true);
    m.g.Steps(1);
    EXPECT_FLOAT_EQ(m.g.gc->Money, 250.0f) << "the start-up went on after the route restore";
    ASSERT_EQ(m.g.Routes().size(), 1u);
    EXPECT_NE(m.g.Route("City_1_to_Factory_F"), nullptr);
}

TEST(ConnectionControllerRestore, ASavedCountBeyondTheSavedNamesStopsAtTheLastName) {
    fi::MemoryPreferencesStore store(std::map<std::string, fi::PreferenceValue>{
        {"ConnectCount_Factory_F", int32_t{2000000000}},
        {"ConnectCount_Factory_F_0", std::string("City_1")}});
    Map m(&store);
    // Only name 0 exists, so the restore has to end at index 1 instead of counting on to two
    // billion. SavedNames reads as many names as the count says, so the single name it returns
    // also shows that the count was rewritten to 1.
    m.Restore({&m.factory, &m.c1});
    EXPECT_EQ(m.g.Routes().size(), 1u);
    EXPECT_EQ(m.SavedNames("Factory_F", store), std::vector<std::string>{"City_1"});
}
