/*
 * Tests the static Log: which lines it stores, in what order and number, and what it echoes to
 * stderr. The log's state outlives a test, so the fixture clears it before each one and puts it
 * back after.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace fi::testing {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    // Runs even when an expectation failed, so a capacity of 1 or an echo left on does not reach
    // the next test.
    void TearDown() override {
        Log::SetCapacity(Log::kDefaultCapacity);
        Log::SetEchoToStderr(false);
        Log::Clear();
    }
};

TEST_F(LogTest, LinesKeepTheirOrderAndLevel) {
    Log::Info("first");
    Log::Warning("second");
    Log::Error("third");
    std::vector<LogLine> expected = {
        {LogLevel::Info, "first"}, {LogLevel::Warning, "second"}, {LogLevel::Error, "third"}};
    EXPECT_EQ(Log::Lines(), expected);
    EXPECT_EQ(Log::Texts(), (std::vector<std::string>{"first", "second", "third"}));
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(LogTest, OldestLinesAreDroppedPastTheCapacity) {
    Log::SetCapacity(2);
    Log::Info("a");
    Log::Info("b");
    Log::Info("c");
    EXPECT_EQ(Log::Texts(), (std::vector<std::string>{"b", "c"}));
    // Lowering the capacity trims lines already stored, with no new line needed: of b and c, only
    // c stays.
    Log::SetCapacity(1);
    EXPECT_EQ(Log::Texts(), (std::vector<std::string>{"c"}));
}

TEST_F(LogTest, EchoToStderrOnlyWhenTurnedOn) {
    ::testing::internal::CaptureStderr();
    Log::Info("quiet");
    // Reading the captured text also ends the capture, so the second half starts its own.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    Log::SetEchoToStderr(true);
    ::testing::internal::CaptureStderr();
    Log::Warning("loud");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] loud\n");
}

TEST_F(LogTest, EchoFromALevelLeavesTheLowerLevelsOut) {
    Log::SetEchoToStderr(true, LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    Log::Info("progress");
    Log::Warning("odd");
    Log::Error("bad");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] odd\n[error] bad\n");
    // The level filters the echo alone: "progress" is missing from stderr but still stored.
    EXPECT_EQ(Log::Texts(), (std::vector<std::string>{"progress", "odd", "bad"}));
}

}  // namespace
}  // namespace fi::testing
