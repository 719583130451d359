#pragma once
// The greedy bot's hour on the default map, played once per test run rather than once per test that
// reads it: ctest's test GreedyHour.Played (the fixture GreedyHour, tests/golden/greedy_hour.py
// --play) keeps the run's dump, report and store file in the build folder, and tests in suites named
// GreedyHour* wait for it and read them. Run alone, such a test needs that run first:
//   ctest --preset default -R GreedyHour
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fi::testing {

#ifdef FREIGHT_GREEDY_HOUR_DIR
/// The state dump at the end of the hour (freight-sim --dump).
inline std::string GreedyHourDump() { return FREIGHT_GREEDY_HOUR_DIR "/dump_3600.json"; }
/// What freight-sim printed: the milestones and the balance report.
inline std::string GreedyHourReport() { return FREIGHT_GREEDY_HOUR_DIR "/report_3600.txt"; }
/// The store file the hour left; copy it before a game plays on it.
inline std::string GreedyHourStore() { return FREIGHT_GREEDY_HOUR_DIR "/store_3600"; }

/// Whether the hour's files are there and were played by the headless runner as it is now built
/// (a dump older than the runner is a stale hour), with what to run when they are not.
inline ::testing::AssertionResult GreedyHourPlayed() {
    const char* replay =
        "the greedy bot's hour is played by the test GreedyHour.Played (ctest --preset default -R GreedyHour)";
    for (const std::string& file : {GreedyHourDump(), GreedyHourReport(), GreedyHourStore()})
        if (!std::filesystem::is_regular_file(file))
            return ::testing::AssertionFailure() << file << " is missing: " << replay;
#ifdef FREIGHT_SIM_PATH
    std::error_code error;
    const auto runnerBuilt = std::filesystem::last_write_time(FREIGHT_SIM_PATH, error);
    if (!error && std::filesystem::last_write_time(GreedyHourDump()) < runnerBuilt)
        return ::testing::AssertionFailure() << GreedyHourDump() << " is older than " << FREIGHT_SIM_PATH << ": "
                                             << replay;
#endif
    return ::testing::AssertionSuccess();
}
#endif

}  // namespace fi::testing
