#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/services/AdNetworkSimulationSettings.h"

namespace fi {

struct GameSettingsLoadResult;

/// Settings that are not scene content: the privacy-policy address, the advertising key and unit
/// identifiers, how the simulated advertising network behaves, and the fixed step. They come from
/// content/settings.json; nothing here has a built-in key or address.
struct GameSettings {
    std::string privacyUrl;            ///< an https:// address
    std::string sdkKey;                ///< 86 letters, digits, '-' or '_'
    std::string interstitialAdUnitId;  ///< 16 lowercase hexadecimal digits
    std::string rewardedAdUnitId;      ///< 16 lowercase hexadecimal digits
    AdNetworkSimulationSettings adNetwork;
    float fixedStepSeconds = 0.02f;
    /// The shortest fixed step a scene or the settings may ask for.
    static constexpr float kShortestFixedStep = 0.001f;

    using LoadResult = GameSettingsLoadResult;

    static LoadResult LoadFile(const std::string& path);
    /// The settings file with `overrides` (a scene's "settings" block) laid over it as a JSON merge
    /// patch. The file must hold valid settings of its own; messages about the settings it gives with
    /// the overrides name "<path> with <overridesName>".
    static LoadResult LoadFile(const std::string& path, const nlohmann::json& overrides, const std::string& overridesName);
    /// Reads settings from JSON text; `fileName` is only used in messages.
    static LoadResult Parse(std::string_view text, const std::string& fileName);

    /// content/settings.json of this build.
    static std::string DefaultPath();
};

struct GameSettingsLoadResult {
    bool ok = false;
    GameSettings settings;              ///< valid only when ok
    std::string error;                  ///< every problem found, one per line, naming file and field
    std::vector<std::string> warnings;  ///< fields that were not understood and were ignored
};

}  // namespace fi
