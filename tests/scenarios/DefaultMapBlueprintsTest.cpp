// The default map writes its buildings as instances of blueprints. Written out in full
// (make_scene.py --full) it must be the same game: the greedy bot's hour on it leaves the same dump and
// store file as the hour on the default map itself, played once per test run (GreedyHour.Played).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GreedyHour.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

#if defined(FREIGHT_SIM_PATH) && defined(FREIGHT_GREEDY_HOUR_DIR)

const std::string kContent = FREIGHT_CONTENT_DIR;

void RunOrFail(const std::string& command) {
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json Read(const std::string& path) { return nlohmann::json::parse(Bytes(path)); }

// The log names the store file the run played on; the same line for another file reads the same here.
void NameStoreAs(nlohmann::json& dump, const std::string& from, const std::string& to) {
    for (auto& line : dump["log"]) {
        std::string text = line.value("text", "");
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        line["text"] = text;
    }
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

TEST(GreedyHourBlueprints, TheMapWrittenOutInFullPlaysTheHourExactlyAsTheFoldedOne) {
    ASSERT_TRUE(GreedyHourPlayed());
    TempFolder dir;
    RunOrFail(std::string("'") + FREIGHT_PYTHON3 + "' '" + kContent + "/tools/make_scene.py' --full --out '" +
              dir.Path() + "' > /dev/null");
    ASSERT_FALSE(Read(dir.File("scene.json")).contains("blueprints"));
    ASSERT_TRUE(Read(kContent + "/scene.json").contains("blueprints"))
        << "the default map is expected to write its buildings as instances";

    // The hour as the test run played it on the default map: the same bot, length and kind of store.
    RunOrFail(std::string("'") + FREIGHT_SIM_PATH + "' --scene '" + dir.File("scene.json") +
              "' --bot greedy --seconds 3600 --store '" + dir.File("store") + "' --dump '" + dir.File("full.json") +
              "' > '" + dir.File("report.txt") + "'");
    const nlohmann::json full = Read(dir.File("full.json"));
    nlohmann::json folded = Read(GreedyHourDump());
    NameStoreAs(folded, GreedyHourStore(), dir.File("store"));
    ASSERT_GT(full["objects"].size(), 1000u);
    EXPECT_TRUE(full == folded) << "first difference: " << FirstDifference(full, folded);
    EXPECT_TRUE(Bytes(dir.File("store")) == Bytes(GreedyHourStore())) << "the store files differ";
    EXPECT_EQ(Bytes(dir.File("report.txt")), Bytes(GreedyHourReport()));
}

#endif

}  // namespace
}  // namespace fi::testing
