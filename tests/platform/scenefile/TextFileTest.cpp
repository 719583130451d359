// Content files named on the command line or by a map are read whole, and a path that is a folder,
// missing or unreadable is refused with a message that names it and says what was expected there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/scenefile/TextFile.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

TEST(TextFileTest, ANamedFileIsReadWholeOrRefusedByPathAndKind) {
    TempFolder dir;
    const std::string file = dir.File("script.json");
    std::string bytes(200'000, 'x');  // larger than one read block
    bytes += "\nend";
    WriteBytes(file, bytes);
    const std::string folder = dir.File("maps");
    std::filesystem::create_directory(folder);
    struct Case {
        std::string path, kind, message;
    };
    for (const Case& c : {Case{file, "script file", ""},
                          Case{folder, "scene file", folder + ": is a folder, not a scene file"},
                          Case{dir.File("missing.json"), "script file", dir.File("missing.json") + ": cannot open the script file: no such file"},
                          Case{dir.File("gone/scene.json"), "scene file", dir.File("gone/scene.json") + ": cannot open the scene file: no such file"},
                          Case{file + "/scene.json", "scene file",
                               file + "/scene.json: cannot open the scene file: a part of the path is a file, not a folder"}}) {
        std::string text = "left over";
        EXPECT_EQ(TextFile::ReadNamed(c.path, c.kind, text), c.message) << c.path;
        if (c.message.empty()) {
            EXPECT_EQ(text.size(), 200'004u);
            EXPECT_EQ(text.substr(text.size() - 4), "\nend");
        }
    }
}

}  // namespace
}  // namespace fi::testing
