#pragma once
// Small factory scenes for the FactorySC tests, built with the engine API in the layout a factory
// reads by child index (the indices those of the game's factory layout):
//   root
//     0 "Base"                       (child 1 would be the head; the factory never reads it)
//     1 "StockHolder"
//         0 "StockRoot"              one level holder per stock level
//             L-1 "Level_L"          two marker groups; each group's child 0 holds its output markers
//         1 "Input1" / 0 "Markers"   input-1 markers (one- and two-input factories)
//         2 "Input2" / 0 "Markers"   input-2 markers (two-input factories)
//     2 "Tiers"                      one speed tier model per speed level
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/PreferencesStore.h"
#include "game/BuildingLayout.h"
#include "game/production/FactoryLayout.h"
#include "game/production/FactorySC.h"
#include "support/Frames.h"
#include "support/PartBuilder.h"

namespace fi::testing {

// Output markers of stock level L: two groups of 5L + 2, so 14 at level 1 and 104 at level 10.
inline int MarkersPerGroup(int level) { return 5 * level + 2; }
inline int StockCapacity(int level) { return 2 * MarkersPerGroup(level); }

// Level arrays with distinct entries, so a wrong index shows as a wrong value.
inline float SpeedEntry(int index) { return 6.0f * static_cast<float>(index + 1); }
inline int32_t StockSizeEntry(int index) { return 100 + index; }
inline int32_t ShipCountEntry(int index) { return 200 + index; }
inline int32_t SpeedCostEntry(int index) { return 1000 + index; }
inline int32_t StockCostEntry(int index) { return 2000 + index; }
inline int32_t ShipCostEntry(int index) { return 3000 + index; }

struct FactoryOptions {
    std::string name = "Factory_Green_1";
    int inputs = 0;  // length of NeedResourseBox
    int input1Markers = 4;
    int input2Markers = 3;
    int stockLevels = 10;
    int tierModels = 10;
    float speed = 6;
    float kurs = 1;
    float value = 0;
    float resValue1 = 0;
    float resValue2 = 0;
};

inline fi::GameObject* Child(fi::GameObject* parent, const std::string& name) {
    return parent->scene()->CreateObject(name, parent->transform());
}
// A part at the child index the factory reads it by.
inline fi::GameObject* Part(fi::GameObject* parent, const std::string& name, int index) {
    return CreatePart(*parent->scene(), name, parent->transform(), index);
}

struct FactoryRig {
    fi::GameObject* root = nullptr;
    FactorySC* factory = nullptr;
    fi::Transform* stockRootPart = nullptr;
    fi::Transform* tiersPart = nullptr;

    fi::Transform* stockRoot() const { return stockRootPart; }
    fi::Transform* tiers() const { return tiersPart; }
    fi::GameObject* levelHolder(int level) const { return stockRoot()->GetChild(level - 1)->gameObject(); }
    fi::GameObject* tier(int index) const { return tiers()->GetChild(index)->gameObject(); }
    // Number of active objects in a marker list.
    static int Shown(const std::vector<fi::GameObject*>& markers) {
        int n = 0;
        for (fi::GameObject* m : markers) n += m->activeSelf() ? 1 : 0;
        return n;
    }
    int shownStock() const { return Shown(factory->Stock_Box); }
    int shownInput1() const { return Shown(factory->Resourse_Box_1); }
    int shownInput2() const { return Shown(factory->Resourse_Box_2); }
    // Indices of the active tier models.
    std::vector<int> activeTiers() const {
        std::vector<int> out;
        for (int i = 0; i < tiers()->childCount(); ++i)
            if (tier(i)->activeSelf()) out.push_back(i);
        return out;
    }
    int runningRoutines(const std::string& name) const { return factory->scene()->routines().RunningRoutineCount(factory, name); }
    int runningProduction() const {
        return runningRoutines("GenerationIE_Zero_Res") + runningRoutines("GenerationIE_One_Res") +
               runningRoutines("GenerationIE_Two_Res");
    }
};

// Builds the factory root with its children and its level arrays; markers and tiers start active so the
// restore has to hide what it should. Producers named in NeedResourseBox are plain roots.
inline FactoryRig BuildFactory(fi::Scene& scene, const FactoryOptions& o = {}) {
    FactoryRig rig;
    rig.root = scene.CreateObject(o.name);
    rig.root->tag = "Factory";
    Part(rig.root, "Base", BuildingLayout::kBase);
    fi::GameObject* stockHolder = Part(rig.root, "StockHolder", FactoryLayout::kStockHolder);
    fi::GameObject* stockRoot = Part(stockHolder, "StockRoot", FactoryLayout::kStockRoot);
    rig.stockRootPart = stockRoot->transform();
    for (int L = 1; L <= o.stockLevels; ++L) {
        fi::GameObject* level = Part(stockRoot, "Level_" + std::to_string(L), L - 1);
        for (int g = 0; g < 2; ++g) {
            fi::GameObject* group = Child(level, "Group_" + std::to_string(g));
            fi::GameObject* row = Part(group, "Row", FactoryLayout::kOutputMarkerRow);
            for (int m = 0; m < MarkersPerGroup(L); ++m)
                Child(row, "L" + std::to_string(L) + "_G" + std::to_string(g) + "_M" + std::to_string(m));
            // Only a group's child 0 holds markers; a decoration beside it is not one.
            Child(Child(group, "Decoration"), "NotAMarker");
        }
    }
    if (o.inputs >= 1) {
        fi::GameObject* input = Part(stockHolder, "Input1", FactoryLayout::kFirstInput);
        fi::GameObject* markers = Part(input, "Markers", FactoryLayout::kInputMarkerGroup);
        for (int m = 0; m < o.input1Markers; ++m) Child(markers, "In1_M" + std::to_string(m));
    }
    if (o.inputs >= 2) {
        fi::GameObject* input = Part(stockHolder, "Input2", FactoryLayout::kFirstInput + 1);
        fi::GameObject* markers = Part(input, "Markers", FactoryLayout::kInputMarkerGroup);
        for (int m = 0; m < o.input2Markers; ++m) Child(markers, "In2_M" + std::to_string(m));
    }
    fi::GameObject* tiers = Part(rig.root, "Tiers", FactoryLayout::kTierModels);
    rig.tiersPart = tiers->transform();
    for (int t = 0; t < o.tierModels; ++t) Child(tiers, "Tier_" + std::to_string(t));

    FactorySC* f = rig.root->AddComponent<FactorySC>();
    rig.factory = f;
    for (int i = 0; i < o.inputs; ++i)
        f->NeedResourseBox.push_back(scene.CreateObject(o.name + "_Producer_" + std::to_string(i)));
    f->Speed = o.speed;
    f->KursResoursa = o.kurs;
    f->Value = o.value;
    f->ResValue_1 = o.resValue1;
    f->ResValue_2 = o.resValue2;
    for (int i = 0; i < 11; ++i) f->Speed_Box.push_back(SpeedEntry(i));
    for (int i = 0; i < 11; ++i) f->Stock_Znachenie_Box.push_back(StockSizeEntry(i));
    for (int i = 0; i < 5; ++i) f->Ship_Znachenie_Box.push_back(ShipCountEntry(i));
    for (int i = 0; i < 10; ++i) f->Speed_Cost_Box.push_back(SpeedCostEntry(i));
    for (int i = 0; i < 10; ++i) f->Stock_Cost_Box.push_back(StockCostEntry(i));
    for (int i = 0; i < 4; ++i) f->Ship_Cost_Box.push_back(ShipCostEntry(i));
    return rig;
}

// Builds the factory, restores it (as the start-up sequence does) and begins the scene. The first frame
// runs the factory's scene-start step; its first production step comes one frame later.
inline FactoryRig RestoredFactory(fi::Scene& scene, const FactoryOptions& o = {}) {
    FactoryRig rig = BuildFactory(scene, o);
    rig.factory->Loading();
    scene.Begin();
    return rig;
}

// Frames that run exactly `steps` production steps from a freshly restored factory.
inline void RunProductionSteps(fi::Scene& scene, int steps) { RunFrames(scene, steps + 1); }

}  // namespace fi::testing
