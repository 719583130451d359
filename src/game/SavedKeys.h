#pragma once
// Every key the game keeps in the preferences store, in one list: its name (for a key kept per
// building, plot or city, the prefix the object's name follows), the type it is stored as, and what
// the game takes while it is missing. Every class reads and writes the store through these.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class SavedType { Int, Float, String };

struct SavedKey {
    const char* name;  // the whole key, or the prefix of a per-object key
    SavedType type;
    bool perObject;  // the key is `name` followed by the object's name
    float fallback;  // a number key's value while it is missing (unused where `missing` says so)
    const char* missing;

    // The key of one object: the prefix followed by the object's name.
    std::string For(std::string_view objectName) const {
        std::string key(name);
        key += objectName;
        return key;
    }
};

namespace SavedKeys {

inline constexpr SavedKey Money{"Money", SavedType::Float, false, 0, "no money"};
inline constexpr SavedKey Income{"Income", SavedType::Float, false, 1, "one coin a second"};
inline constexpr SavedKey Sound{"Sound", SavedType::Int, false, 1, "sound on"};
inline constexpr SavedKey Vibration{"Vibration", SavedType::Int, false, 1, "vibration on"};
inline constexpr SavedKey ColorBlind{"ColorBlind", SavedType::Int, false, 0,
                                     "the usual palette (1: colour-blind)"};
inline constexpr SavedKey ConsentAccept{"ConsentAccept", SavedType::Int, false, 0,
                                        "no agreement: the consent dialog shows (1: agreed)"};
// Written once the tutorial is completed; until then every start clears the store.
inline constexpr SavedKey TutorialDone{"Obuch", SavedType::Int, false, 0, "the tutorial was never completed"};
inline constexpr SavedKey StatsEarned{"Stats_Earned", SavedType::Float, false, 0, "nothing earned yet"};
inline constexpr SavedKey StatsIncome{"Stats_Income", SavedType::String, false, 0, "no income history"};

inline constexpr SavedKey FactorySpeedLevel{"SpeedLvl", SavedType::Int, true, 0, "the level the map gives"};
inline constexpr SavedKey FactorySpeed{"Speed", SavedType::Float, true, 0, "the speed the map gives"};
inline constexpr SavedKey FactoryStockLevel{"Stock_Lvl", SavedType::Int, true, 0, "the level the map gives"};
inline constexpr SavedKey FactoryShipLevel{"Ship_Lvl", SavedType::Int, true, 0, "the level the map gives"};
inline constexpr SavedKey CityLevel{"City_Lvl", SavedType::Int, true, 0, "the level the map gives"};
inline constexpr SavedKey CityRedCount{"res_Red_", SavedType::Int, true, 0, "no red goods delivered"};
inline constexpr SavedKey CityGreenCount{"res_Green_", SavedType::Int, true, 0, "no green goods delivered"};
inline constexpr SavedKey PlotBought{"Buy", SavedType::Int, true, 0, "the plot is for sale (1: bought)"};
inline constexpr SavedKey RouteCount{"ConnectCount_", SavedType::Int, true, 0, "no routes from the building"};
// Route i of a building: the building at its other end, under RouteCount's key + "_" + i.
inline constexpr SavedKey RoutePartner{"ConnectCount_", SavedType::String, true, 0, "no route"};

// The whole list, for whoever needs to walk it (the tests, a store inspector).
inline constexpr std::array<const SavedKey*, 19> All{&Money,
                                                     &Income,
                                                     &Sound,
                                                     &Vibration,
                                                     &ColorBlind,
                                                     &ConsentAccept,
                                                     &TutorialDone,
                                                     &StatsEarned,
                                                     &StatsIncome,
                                                     &FactorySpeedLevel,
                                                     &FactorySpeed,
                                                     &FactoryStockLevel,
                                                     &FactoryShipLevel,
                                                     &CityLevel,
                                                     &CityRedCount,
                                                     &CityGreenCount,
                                                     &PlotBought,
                                                     &RouteCount,
                                                     &RoutePartner};

inline std::string RoutePartnerKey(std::string_view building, int32_t index) {
    return RoutePartner.For(building) + "_" + std::to_string(index);
}

}  // namespace SavedKeys
