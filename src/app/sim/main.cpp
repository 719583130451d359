// freight-sim: loads a scene and a store, plays a script of inputs on a virtual clock, writes the
// state as JSON. Every run with the same inputs writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "GreedyBot.h"
#include "IncomeRecorder.h"
#include "SimBots.h"
#include "SimOptions.h"
#include "game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/host/GameHost.h"
#include "platform/host/SimRunner.h"
#include "platform/host/SimScript.h"

namespace {

// One line, always: a message listing several problems has them joined by "; ".
int Fail(std::string message, int code = 1) {
    for (size_t at; (at = message.find('\n')) != std::string::npos;) message.replace(at, 1, "; ");
    std::cerr << "freight-sim: " << message << "\n";
    return code;
}

// Written beside the target and renamed over it, so a reader never sees half a dump.
bool WriteDump(const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        std::cout << text;
        std::cout.flush();
        return static_cast<bool>(std::cout);
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = path + ": cannot write the dump";
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = path + ": cannot write the dump: " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace fi;
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return Fail(error + " (see --help)", 2);
    if (options.help) {
        std::cout << SimUsage();
        return 0;
    }

    std::unique_ptr<SimBot> bot;
    if (!options.botName.empty()) {
        bot = MakeSimBot(options.botName);
        if (!bot) {
            std::string known;
            for (const std::string& n : SimBotNames()) known += (known.empty() ? "" : ", ") + n;
            return Fail("no bot named \"" + options.botName + "\" (known: " + (known.empty() ? "none yet" : known) + ")", 2);
        }
    }
    SimScript script;
    if (!options.scriptPath.empty()) {
        SimScriptParse parsed = LoadSimScriptFile(options.scriptPath);
        if (!parsed.ok) return Fail(parsed.error);
        script = std::move(parsed.script);
    }

    // Warnings and errors (a store that could not be read and was moved aside, a bad settings value)
    // reach the terminal as the desktop game's do; the report on stdout stays as it is.
    Log::SetEchoToStderr(true, LogLevel::Warning);
    RegisterGameTypes();
    GameHost host;
    GameHostConfig config;
    config.scenePath = options.scenePath;
    config.storePath = options.storePath;
    config.saveJournalPath = options.saveJournalPath;
    config.settingsPath = options.settingsPath;
    config.fps = options.fps;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    config.safeInsets = {options.safeLeft, options.safeTop, options.safeRight, options.safeBottom};
    if (!host.Load(config, error)) return Fail(error);

    const int64_t frames = options.frames >= 0 ? options.frames : SimFramesFor(options.seconds, options.fps);
    // With --plot, a recorder watches the run and lets the bot play inside it.
    std::unique_ptr<IncomeRecorder> recorder;
    if (!options.plotPath.empty()) recorder = std::make_unique<IncomeRecorder>(bot.get());
    SimBot* player = recorder ? recorder.get() : bot.get();
    SimRunResult run = RunSimulation(host, script, frames, player, options.scriptPath.empty() ? "script" : options.scriptPath);
    if (!run.ok) return Fail(run.error);
    if (recorder) {
        if (auto* greedy = dynamic_cast<GreedyBot*>(bot.get()))
            for (const GreedyBot::Milestone& m : greedy->milestones())
                if (m.what.rfind("bought ", 0) == 0 || m.what.find(" reached level ") != std::string::npos)
                    recorder->plot().AddMark(m.seconds);
        if (!recorder->plot().WritePng(options.plotPath, error)) return Fail(error);
    }

    if (!options.dumpPath.empty() && !WriteDump(options.dumpPath, host.DumpText(), error)) return Fail(error);
    return 0;
}
