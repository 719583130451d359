// Fuzz target: the scene file loader, with every class of the game registered. Whatever the text, the
// load returns with success or one message; it never crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/scenefile/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        fi::Scene scene;
        scene.MakeCurrent();
        fi::SceneLoadResult result = fi::LoadSceneFromString(scene, text, "fuzz.json");
        if (!result.ok && result.error.empty()) __builtin_trap();
    }
    fi::Log::Clear();
    return 0;
}
