// A soak of the generated large map (content/tools/make_large_map.py, written into the build folder
// at build time): the late-game saved game with 500 routes of four carriers each, played through the
// game host the headless runner uses, for five minutes of game time. The routes come back from the
// saved game at start through the ordinary route rules; after two minutes of warm-up (carriers round
// their loops, the autosave's buffers at their size) the next three minutes must touch the heap not
// once, write no warning or error to the log, and deliver goods to every town that a route feeds with
// the goods it asks for first.
#include <gtest/gtest.h>

#include <malloc.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/GameTypes.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/production/FactorySC.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/scenefile/ScenePath.h"
#include "support/AllocationCounter.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

constexpr int kCarriers = 2000;
constexpr int kRoutes = kCarriers / 4;
const std::string kMap = FREIGHT_LARGE_MAP_DIR "/large_map_" + std::to_string(kCarriers);

struct LargeMapGame {
    TempFolder dir;
    GameHost host;
    bool loaded = false;

    LargeMapGame() {
        RegisterGameTypes();
        // The game saves into its store file as it plays: it plays on a copy of the generated one.
        std::filesystem::copy_file(kMap + ".store", dir.File("store"));
        GameHostConfig config;
        config.scenePath = kMap + ".json";
        config.storePath = dir.File("store");
        std::string error;
        loaded = host.Load(config, error);
        EXPECT_TRUE(loaded) << error;
    }
    void Seconds(int s) {
        for (int i = 0; i < s * host.fps(); ++i) host.RunFrame();
    }
    bool Shown(const std::string& path) {
        GameObject* o = ScenePath::Find(host.scene(), path).object;
        return o && o->activeInHierarchy();
    }
};

// Slots of the factory's routes that hold a cargo model.
int LoadedSlots(const FactorySC& factory) {
    int loaded = 0;
    for (GameObject* route : factory.Lines)
        if (Transform* geometry = route->transform()->GetChild(0))
            for (Transform* holder : geometry->children())
                if (Transform* slot = holder->GetChild(0); slot && slot->childCount() == 1) ++loaded;
    return loaded;
}

// The towns that some route brings the goods they ask for first, each with its deliveries so far.
std::map<CityController*, int32_t> TownsFedTheirFirstGoods(Scene& scene, const GameController& gc) {
    std::map<std::string, CityController*> towns;
    scene.ForEachObject([&](GameObject* o) {
        if (auto* c = o->GetComponent<CityController>()) towns[o->name] = c;
    });
    std::map<CityController*, int32_t> fed;
    for (FactorySC* factory : gc.Fabric_Box) {
        const std::string goods = factory->Ship_Model->name + "(Clone)";
        for (GameObject* route : factory->Lines) {
            // A route is named loading factory, "_to_", town.
            const std::string prefix = factory->gameObject()->name + "_to_";
            EXPECT_EQ(route->name.rfind(prefix, 0), 0u) << route->name;
            auto town = towns.find(route->name.substr(prefix.size()));
            if (town != towns.end() && town->second->Name_Res_1 == goods) fed[town->second] = town->second->ObuchInt;
        }
    }
    return fed;
}

TEST(LargeMapSoak, FiveMinutesOfFiveHundredRoutesDeliverWithoutTouchingTheHeapOrTheLog) {
    ASSERT_TRUE(std::filesystem::exists(kMap + ".json")) << kMap << ".json is missing (the build writes it)";
    Log::Clear();
    LargeMapGame game;
    ASSERT_TRUE(game.loaded);
    game.Seconds(2);
    ASSERT_FALSE(game.Shown("Canvas/LoadingMenu")) << "the saved game has consent and the tutorial done";

    auto* gc = ScenePath::Find(game.host.scene(), "GameController").object->GetComponent<GameController>();
    ASSERT_NE(gc, nullptr);
    int routes = 0, carriers = 0;
    for (FactorySC* factory : gc->Fabric_Box) {
        routes += factory->LinesCount;
        carriers += LoadedSlots(*factory);
    }
    EXPECT_EQ(routes, kRoutes) << "every saved route is laid again at start";
    EXPECT_EQ(carriers, kCarriers) << "every slot of every route carries goods at the top carrier level";

    game.Seconds(120);
    const std::map<CityController*, int32_t> fedBefore = TownsFedTheirFirstGoods(game.host.scene(), *gc);
    ASSERT_GT(fedBefore.size(), 0u);
    const float moneyBefore = gc->Money;
    const size_t heapBefore = mallinfo2().uordblks;
    long long allocations = 0;
    {
        AllocationCounter counter;
        game.Seconds(3 * 60);
        allocations = counter.count();
    }
    const size_t heapAfter = mallinfo2().uordblks;

    EXPECT_EQ(allocations, 0) << "heap allocations in three minutes of steady play";
    EXPECT_LE(heapAfter, heapBefore) << "the heap in use grew by " << heapAfter - heapBefore << " bytes";
    EXPECT_GT(gc->Money, moneyBefore);
    int starved = 0;
    for (const auto& [town, delivered] : fedBefore)
        if (town->ObuchInt <= delivered) ++starved;
    EXPECT_EQ(starved, 0) << "of " << fedBefore.size() << " towns fed their first goods, these took none in three minutes";
    for (const LogLine& line : Log::Lines())
        if (line.level != LogLevel::Info) ADD_FAILURE() << Log::LevelName(line.level) << ": " << line.text;
}

}  // namespace
}  // namespace fi::testing
