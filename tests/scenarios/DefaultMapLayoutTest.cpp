// The default map as data: it loads and runs without a warning, every route it is built for is in
// reach and accepted when a player drags it, and the camera's poses sit inside its pan and zoom ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

#include "support/DefaultMapSession.h"
#include "game/cities/BuyFabricSc.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "platform/store/FilePreferencesStore.h"
#include "support/TempFolder.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"

namespace fi::testing {
namespace {

using fi::testing::TempFolder;

constexpr float kRouteReach = 386.0f;

std::vector<std::pair<std::string, std::string>> IntendedRoutes() {
    std::ifstream in(FREIGHT_CONTENT_DIR "/routes.json");
    EXPECT_TRUE(in) << "content/routes.json is missing";
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::pair<std::string, std::string>> routes;
    if (!j.is_object() || !j["routes"].is_array()) {
        ADD_FAILURE() << "content/routes.json: expected {\"routes\": [[from, to], ...]}";
        return routes;
    }
    for (const auto& r : j["routes"]) routes.emplace_back(r.at(0).get<std::string>(), r.at(1).get<std::string>());
    return routes;
}

// A store in which the tutorial is done, consent given and every plot bought: the whole map is built.
void WriteFinishedStore(const std::string& path) {
    TempFolder scratch;
    std::vector<std::string> sellers;
    {
        DefaultMapSession probe(scratch.File("probe"));
        for (BuyFabricSc* s : probe.Get<GameController>("GameController")->BuyFabric_Box) sellers.push_back(s->gameObject()->name);
        probe.host.Kill();
    }
    FilePreferencesStore store(path);
    store.SetInt("Obuch", 1);
    store.SetInt("ConsentAccept", 1);
    for (const std::string& s : sellers) store.SetInt("Buy" + s, 1);
    store.Save();
}

// Where the camera tour leaves the camera: the pose a player has when the tutorial hands input back.
void PutCameraAtTourEnd(DefaultMapSession& s) {
    auto* animator = s.Get<Animator>("Main Camera");
    ASSERT_NE(animator, nullptr);
    for (const auto& track : animator->clips().at(0)["tracks"]) {
        const auto& last = track["keys"].back();
        if (track["property"] == "position")
            s.At("Main Camera")->transform()->SetPosition({last[1].get<float>(), last[2].get<float>(), last[3].get<float>()});
        if (track["property"] == "orthographicSize") s.Get<Camera>("Main Camera")->orthographicSize = last[1].get<float>();
    }
}

// Moves the camera, keeping its height and view, so that `ground` shows at the screen's centre.
void CentreCameraOn(DefaultMapSession& s, Vector3 ground) {
    Camera* camera = s.Get<Camera>("Main Camera");
    const Input& in = s.scene().input();
    const Ray ray = camera->ScreenPointToRay(Vector2{in.screenWidth * 0.5f, in.screenHeight * 0.5f});
    const Vector3 seen = ray.GetPoint(-ray.origin.y / ray.direction.y);
    Transform* t = camera->gameObject()->transform();
    t->SetPosition(t->position() + Vector3{ground.x - seen.x, 0, ground.z - seen.z});
}

TEST(DefaultMapLayout, LoadsAndRunsThroughTheTutorialStartWithoutAWarning) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    s.Seconds(3);
    ASSERT_TRUE(s.Click("Canvas/LoadingMenu/ConsentDialog/Accept"));
    s.Seconds(3);
    const auto dump = s.host.Dump();  // kept: a loop over a part of a temporary would read freed memory
    for (const auto& line : dump["log"])
        EXPECT_EQ(line["level"], "info") << line["text"];
    // Every factory, city and plot seller of the map is known to the controller, in its restore lists.
    auto* gc = s.Get<GameController>("GameController");
    std::set<std::string> endpoints;
    for (ConnectionController* cc : gc->CC_Box) endpoints.insert(cc->gameObject()->name);
    for (FactorySC* f : gc->Fabric_Box) EXPECT_TRUE(endpoints.count(f->gameObject()->name)) << f->gameObject()->name;
    for (const char* name :
         {"Factory_Red_0", "Factory_Green", "Factory_Blue", "Factory_Yellow", "Factory_Aqua", "City_Port", "City_Hill",
          "City_Bay", "Factory_Red_North", "Factory_Blue_North", "Factory_Green_North", "City_Cove", "City_Ridge", "City_Mill",
          "Factory_Yellow_Far", "Factory_Blue_Far", "Factory_Aqua_Far", "City_Summit", "City_Lagoon", "City_Reef",
          "Factory_Red_Cape", "Factory_Blue_Cape", "Factory_Green_Cape", "City_Cape", "City_Crown", "City_Point",
          "Factory_Yellow_Crest", "Factory_Blue_Crest", "Factory_Aqua_Crest", "City_Spire", "City_Haven"})
        EXPECT_TRUE(endpoints.count(name)) << name;
    EXPECT_EQ(gc->Fabric_Box.size(), 17u);
    // A building's routes are stored under "ConnectCount_" + its name and that + "_" + an index, so a
    // building named like another plus "_" and a number would overwrite the other's saved routes.
    for (const std::string& a : endpoints)
        for (const std::string& b : endpoints) {
            if (b.size() <= a.size() + 1 || b.compare(0, a.size() + 1, a + "_") != 0) continue;
            const std::string rest = b.substr(a.size() + 1);
            EXPECT_FALSE(std::all_of(rest.begin(), rest.end(), ::isdigit)) << b << " reads as a route key of " << a;
        }
    // A seller for every building but the red factory and the port, and one for each of the four isles.
    EXPECT_EQ(gc->BuyFabric_Box.size(), 29u + 4u);
}

TEST(DefaultMapLayout, EveryIntendedRouteIsInReachAndAcceptedWhenDragged) {
    const auto routes = IntendedRoutes();
    ASSERT_FALSE(routes.empty());
    TempFolder dir;
    WriteFinishedStore(dir.File("store"));
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    s.Seconds(1.5);  // the loading screen
    ASSERT_FALSE(s.Shown("Obuchenie"));
    PutCameraAtTourEnd(s);
    s.Frames(1);

    std::set<std::string> loaders, unloaders;
    for (const auto& [from, to] : routes) {
        SCOPED_TRACE(from + " -> " + to);
        GameObject* a = s.At(from);
        GameObject* b = s.At(to);
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(a->activeInHierarchy() && b->activeInHierarchy()) << "every plot is bought in this store";
        const float d = (a->transform()->position() - b->transform()->position()).magnitude();
        EXPECT_LE(d, kRouteReach);
        // The player slides the map until both ends show; the camera is put there directly.
        CentreCameraOn(s, (a->transform()->position() + b->transform()->position()) * 0.5f);
        s.Frames(1);
        ASSERT_TRUE(s.Drag(from, to));
        auto* cc = a->GetComponent<ConnectionController>();
        bool listed = false;
        for (Transform* t : cc->ConnectBox) listed = listed || t->gameObject() == b;
        EXPECT_TRUE(listed) << "the drag made no route";
        EXPECT_NE(s.scene().Find(from + "_to_" + to), nullptr);
        loaders.insert(from);
        unloaders.insert(to);
    }
    // The plan uses every factory and feeds every city.
    for (FactorySC* f : s.Get<GameController>("GameController")->Fabric_Box)
        EXPECT_TRUE(loaders.count(f->gameObject()->name)) << f->gameObject()->name << " ships nothing";
    for (ConnectionController* cc : s.Get<GameController>("GameController")->CC_Box) {
        if (cc->gameObject()->CompareTag("City")) {
            EXPECT_TRUE(unloaders.count(cc->gameObject()->name)) << cc->gameObject()->name << " is fed by no route";
        }
    }
}

TEST(DefaultMapLayout, EveryDemandedGoodsHasAFactoryAndAnInputRouteFeedsEveryConsumer) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    auto* gc = s.Get<GameController>("GameController");
    std::set<std::string> made;
    for (FactorySC* f : gc->Fabric_Box) made.insert(f->Ship_Model->name + "(Clone)");
    EXPECT_EQ(made.size(), 5u) << "each factory makes its own kind of goods";
    std::set<std::string> demanded;
    for (ConnectionController* cc : gc->CC_Box)
        if (auto* city = cc->gameObject()->GetComponent<CityController>()) {
            EXPECT_TRUE(made.count(city->Name_Res_1)) << city->Name_Res_1;
            EXPECT_TRUE(made.count(city->Name_Res_2)) << city->Name_Res_2;
            demanded.insert(city->Name_Res_1);
            demanded.insert(city->Name_Res_2);
            EXPECT_EQ(city->Res_Red_Max.size(), 5u);
            EXPECT_EQ(city->Res_Green_Max.size(), 5u);
            EXPECT_EQ(city->City_Incom_Box.size(), 5u);
        }
    EXPECT_EQ(demanded, made) << "over the cities' levels every kind of goods is asked for";
    const auto routes = IntendedRoutes();
    for (FactorySC* f : gc->Fabric_Box)
        for (GameObject* input : f->NeedResourseBox) {
            bool fed = false;
            for (const auto& [from, to] : routes) fed = fed || (from == input->name && to == f->gameObject()->name);
            EXPECT_TRUE(fed) << f->gameObject()->name << " needs a route from " << input->name;
        }
}

TEST(DefaultMapLayout, CameraPosesLieInsideThePanBoundsAndThePinchRange) {
    TempFolder dir;
    DefaultMapSession s(dir.File("store"));
    ASSERT_TRUE(s.loaded());
    auto* pc = s.Get<PlayerController>("InputSurface");
    auto inside = [&](float x, float z) {
        return pc->X_Ogranichenie_Min < x && x < pc->X_Ogranichenie_Max && pc->Z_Ogranichenie_Min < z &&
               z < pc->Z_Ogranichenie_Max;
    };
    const Vector3 start = s.At("Main Camera")->transform()->position();
    EXPECT_TRUE(inside(start.x, start.z)) << "a pan from the start pose must move on both axes";
    const float startSize = s.Get<Camera>("Main Camera")->orthographicSize;
    EXPECT_GT(startSize, 190.0f);
    EXPECT_LT(startSize, 300.0f);
    for (const auto& track : s.Get<Animator>("Main Camera")->clips().at(0)["tracks"])
        for (const auto& key : track["keys"]) {
            if (track["property"] == "position") {
                EXPECT_TRUE(inside(key[1].get<float>(), key[3].get<float>())) << key;
            }
            if (track["property"] == "orthographicSize") {
                EXPECT_GT(key[1].get<float>(), 190.0f) << key;
                EXPECT_LT(key[1].get<float>(), 300.0f) << key;
            }
        }
}

}  // namespace
}  // namespace fi::testing
