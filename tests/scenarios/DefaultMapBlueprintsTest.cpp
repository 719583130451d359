// The default map writes its buildings as instances of blueprints. Written out in full
// (make_scene.py --full) it must be the same game: the greedy bot's hour on both leaves the same dump.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace fi::testing {
namespace {

#ifdef FREIGHT_SIM_PATH

const std::string kContent = FREIGHT_CONTENT_DIR;

void RunOrFail(const std::string& command) {
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

nlohmann::json Read(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

// The first object (by path) whose dumped state differs, so a failure says where to look.
std::string FirstDifference(const nlohmann::json& a, const nlohmann::json& b) {
    for (const char* list : {"objects", "templates"}) {
        if (a[list].size() != b[list].size())
            return std::string(list) + ": " + std::to_string(a[list].size()) + " against " + std::to_string(b[list].size());
        for (size_t i = 0; i < a[list].size(); ++i)
            if (a[list][i] != b[list][i]) return a[list][i].value("path", "?") + ": " + a[list][i].dump() + "\nagainst\n" + b[list][i].dump();
    }
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()) || b[it.key()] != it.value()) return "\"" + it.key() + "\"";
    return "";
}

TEST(DefaultMapBlueprints, TheMapWrittenOutInFullPlaysTheGreedyHourExactlyAsTheFoldedOne) {
    TempFolder dir;
    RunOrFail("python3 '" + kContent + "/tools/make_scene.py' --full --out '" + dir.Path() + "' > /dev/null");
    const nlohmann::json full = Read(dir.File("scene.json"));
    const nlohmann::json folded = Read(kContent + "/scene.json");
    ASSERT_FALSE(full.contains("blueprints"));
    ASSERT_TRUE(folded.contains("blueprints")) << "the default map is expected to write its buildings as instances";

    for (const auto& [scene, dump] : {std::pair{dir.File("scene.json"), dir.File("full.json")},
                                      std::pair{kContent + "/scene.json", dir.File("folded.json")}})
        RunOrFail(std::string("'") + FREIGHT_SIM_PATH + "' --scene '" + scene + "' --bot greedy --seconds 3600 --dump '" + dump +
            "' > /dev/null");
    const nlohmann::json a = Read(dir.File("full.json"));
    const nlohmann::json b = Read(dir.File("folded.json"));
    ASSERT_GT(a["objects"].size(), 1000u);
    EXPECT_TRUE(a == b) << "first difference: " << FirstDifference(a, b);
}

#endif

}  // namespace
}  // namespace fi::testing
