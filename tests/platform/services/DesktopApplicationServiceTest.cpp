/*
 * Checks which addresses the desktop service will open and how it hands them to an external opener
 * program. The first test asks the address rule directly. The others give the constructor the path
 * of a small script in a temporary folder, or a path where no program exists, and go through
 * OpenURL. The script runs apart from the test, so WaitForOpeners has to come before a look at
 * what it wrote.
 */
#include "platform/services/DesktopApplicationService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace fi::testing {
namespace {

TEST(DesktopApplicationServiceTest, OnlyPlainHttpsAddressesAreOpenable) {
    struct Case {
        std::string url;
        bool openable;
    };
    // The lower-case prefix has to start the string and be followed by something. Characters such
    // as ; & $ ( are accepted, while a space, a newline or 0x7f is refused, and so is the last
    // case with its 20 + 2100 = 2120 characters.
    const Case cases[] = {
        {"https://www.example.com/freight-isles/privacy", true},
        {"https://example.com/?q=a;b&c=$(id)", true},
        {"http://example.com/", false},
        {"HTTPS://example.com/", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/\x7f", false},
        {" https://example.com/", false},
        {"--https://example.com/", false},
        {"https://example.com/" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopApplicationService::IsOpenableAddress(c.url), c.openable) << c.url;
}

TEST(DesktopApplicationServiceTest, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    fi::testing::TempFolder folder;
    const std::string opener = folder.File("opener.sh");
    const std::string record = folder.File("record.txt");
    // Writes the argument count and the first argument on separate lines, so an address split into
    // words would show a count other than 1.
    fi::testing::WriteBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);

    DesktopApplicationService application(opener);
    // A shell given this text unquoted would cut it at ; & and | and run the pieces as commands,
    // one of them a touch.
    const std::string url = "https://example.com/?a=1;touch${IFS}pwned&b=`id`|$(id)";
    ASSERT_TRUE(application.OpenURL(url));
    application.WaitForOpeners();

    EXPECT_EQ(fi::testing::ReadBytes(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("pwned")));
    EXPECT_EQ(application.OpenedUrls(), std::vector<std::string>{url});
    EXPECT_EQ(application.Platform(), RuntimePlatform::Desktop);
}

TEST(DesktopApplicationServiceTest, RefusedAddressStartsNothingAndIsLogged) {
    fi::testing::TempFolder folder;
    const std::string record = folder.File("record.txt");
    const std::string opener = folder.File("opener.sh");
    // Creating the record is all this script does, so a missing record shows the opener never ran.
    fi::testing::WriteBytes(opener, "#!/bin/sh\ntouch '" + record + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    Log::Clear();

    DesktopApplicationService application(opener);
    EXPECT_FALSE(application.OpenURL("http://example.com/"));
    application.WaitForOpeners();

    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_TRUE(application.OpenedUrls().empty());
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
    EXPECT_NE(Log::Lines().back().text.find("http://example.com/"), std::string::npos);
}

TEST(DesktopApplicationServiceTest, MissingOpenerFailsWithAWarning) {
    Log::Clear();
    // The address passes the rule, so the refusal can come only from starting the opener.
    DesktopApplicationService application("/nonexistent/opener");
    EXPECT_FALSE(application.OpenURL("https://example.com/"));
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_NE(Log::Lines().back().text.find("/nonexistent/opener"), std::string::npos);
}

}  // namespace
}  // namespace fi::testing
