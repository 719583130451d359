#pragma once

#include <cstdint>

namespace fi {

/// How the built-in simulated advertising network behaves (read from the settings file).
struct AdNetworkSimulationSettings {
    float fillRate = 1.0f;          ///< chance, 0..1, that a load finds an advert
    float loadDelaySeconds = 0.0f;  ///< game time from a load request to its loaded / failed callback
    int32_t loadErrorCode = 204;    ///< error code reported by a load that found no advert
    float displaySeconds = 5.0f;    ///< how long an advert plays before it can be closed / rewards
    uint64_t seed = 1;              ///< seed of the fill decisions, so every run repeats exactly
};

}  // namespace fi
