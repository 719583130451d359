#pragma once
// The players the headless runner can run with --bot NAME.
#include <memory>
#include <string>
#include <vector>

#include "platform/host/SimBot.h"

namespace fi {

/// The bot of that name, or nullptr when there is none.
std::unique_ptr<SimBot> MakeSimBot(const std::string& name);
/// Every name MakeSimBot knows.
std::vector<std::string> SimBotNames();

}  // namespace fi
