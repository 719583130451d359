#pragma once
// The map players get (content/scene.json), loaded into a game host as a front end starts it.
#include <gtest/gtest.h>

#include <string>

#include "game/GameTypes.h"
#include "platform/host/GameHost.h"

namespace fi::testing {

inline const std::string kDefaultMap = FREIGHT_CONTENT_DIR "/scene.json";

/// Loads the default map into `host` on a screen of `width` by `height` pixels (a tall phone unless
/// told), playing on the store file `storePath` (empty: a store in memory); a failure carries the
/// host's message.
inline ::testing::AssertionResult LoadDefaultMap(GameHost& host, int width = 1080, int height = 2340,
                                                 const std::string& storePath = "",
                                                 Input::Insets safeInsets = {}) {
    RegisterGameTypes();
    GameHostConfig config;
    config.scenePath = kDefaultMap;
    config.storePath = storePath;
    config.screenWidth = width;
    config.screenHeight = height;
    config.safeInsets = safeInsets;
    std::string error;
    if (host.Load(config, error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

}  // namespace fi::testing
