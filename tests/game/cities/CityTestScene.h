/*
 * Builds a complete city in the small test map so that tests can run the real CityController
 * against known positions, demands and prices. AddCity creates the object tree, attaches the
 * controller, wires its references and returns the handles in a City. Deliver then hands named
 * cargo objects to that controller, and Stored reads back what ended up in the store. The order in
 * which children are created matters, because the layout is addressed by child index.
 */
#pragma once
// A city laid out as CityController expects, on the small map of the input tests (for the real game
// controller, store and tutorial object):
//   child 1: level models L1..L5, each with its label anchor as child 0
//   child 3 / 1 / 0 / 1: the three-digit marker (local X 4.25)
//   the income holder is Incom_Text's parent; the holder's parent has the income markers as children
//   1, 2, 3 (local X 11, 22, 33)
// Demands: first goods (red) 10, 20, 30, 40, 150; second goods (blue) 5, 10, 15, 20, 120.
// Prices: red 5, green 7, yellow 11, blue 13, biruza 17. Income per level: 10, 25, 60, 150, 400.
#include <map>
#include <string>

#include "game/cities/CityLayout.h"
#include "game/input/MapTestScene.h"
#include "support/PartBuilder.h"

namespace fi::testing {

// The suffix is part of each name: cargo is keyed by the full string, so a lookup without it
// throws.
inline constexpr const char* kRed = "Ship_Red(Clone)";
inline constexpr const char* kGreen = "Ship_Green(Clone)";
inline constexpr const char* kBlue = "Ship_Blue(Clone)";
inline constexpr const char* kYellow = "Ship_Yellow(Clone)";
inline constexpr const char* kBiruza = "Ship_Biruza(Clone)";

inline constexpr float kThreeDigitX = 4.25f;

// Plain pointers into the scene that built the city. City frees nothing, so use it only while its
// CityTestScene lives.
struct City {
    fi::GameObject* root = nullptr;
    CityController* sc = nullptr;
    fi::GameObject* levels[5] = {};
    fi::Transform* labelGroup = nullptr;  // Map_UI_Osnova
    fi::GameObject* resPanel = nullptr;
    fi::GameObject* incomePanel = nullptr;
    fi::Transform* incomeHolder = nullptr;
};

class CityTestScene : public fi::testing::MapTestScene {
public:
    CityTestScene() {
        // The crate is a sixth cargo object whose name matches neither goods slot that AddCity
        // fills.
        for (const char* name : {kRed, kGreen, kBlue, kYellow, kBiruza, "Crate"}) cargo[name] = scene.CreateObject(name);
    }

    City AddCity(const std::string& name, fi::Vector3 position) {
        City c;
        c.root = scene.CreateObject(name);
        c.root->tag = "City";
        c.root->transform()->SetPosition(position);
        fi::Transform* root = c.root->transform();
        // Fills child 0, so that the level models land at child 1.
        scene.CreateObject("Model", root);
        fi::GameObject* levels = CreatePart(scene, "Levels", root, CityLayout::kLevelModels);
        for (int i = 0; i < 5; ++i) {
            c.levels[i] = CreatePart(scene, "L" + std::to_string(i + 1), levels->transform(), i);
            fi::GameObject* anchor = CreatePart(scene, "Anchor", c.levels[i]->transform(), CityLayout::kLabelAnchor);
            // Each level gets a different anchor, so a label's place tells which level it follows:
            // i = 2 gives (2, 12, 4).
            anchor->transform()->SetLocalPosition({1.0f * i, 10.0f + i, 2.0f * i});
            // Only L1 starts visible.
            c.levels[i]->SetActive(i == 0);
        }
        // Fills child 2, which makes Decor child 3. A and D below fill the first slots in the same
        // way.
        scene.CreateObject("Other", root);
        fi::GameObject* decor = scene.CreateObject("Decor", root);
        scene.CreateObject("A", decor->transform());
        fi::GameObject* b = scene.CreateObject("B", decor->transform());
        fi::GameObject* bc = scene.CreateObject("C", b->transform());
        scene.CreateObject("D", bc->transform());
        scene.CreateObject("ThreeDigit", bc->transform())->transform()->SetLocalPosition({kThreeDigitX, 9, 9});

        // Created without a parent, so the label group is not part of the city's own tree.
        fi::GameObject* group = scene.CreateObject(name + "_MapUI");
        group->transform()->SetPosition({-1, -1, -1});
        c.labelGroup = group->transform();
        c.resPanel = scene.CreateObject("ResPanel", c.labelGroup);
        c.incomePanel = scene.CreateObject("IncomePanel", c.labelGroup);
        c.incomePanel->transform()->SetLocalPosition({6, 1, 2});
        // Must be the panel's first child, as the income markers follow it from index 1.
        fi::GameObject* holder = scene.CreateObject("IncomeHolder", c.incomePanel->transform());
        holder->transform()->SetLocalPosition({9, 0.5f, 0.25f});
        c.incomeHolder = holder->transform();
        for (int i = 1; i <= 3; ++i)
            CreatePart(scene, "IncomeMarker_" + std::to_string(i), c.incomePanel->transform(),
                       CityLayout::kTwoDigitIncome + i - 1)
                ->transform()
                ->SetLocalPosition({11.0f * i, 7, 7});

        c.sc = c.root->AddComponent<CityController>();
        CityController& s = *c.sc;
        s.GC = gc;
        // Indexed by level from zero: index 2 holds 30 of the first goods and, on the next line,
        // 15 of the second. The second goods are blue here, whatever the field's name says,
        // because Name_Res_2 is kBlue.
        s.Res_Red_Max = {10, 20, 30, 40, 150};
        s.Res_Green_Max = {5, 10, 15, 20, 120};
        s.Text_Red = Label("Text_Red", c.resPanel->transform(), {1, 2, 3});
        s.Text_Green = Label("Text_Green", c.resPanel->transform(), {1, -2, 3});
        s.Lvl_Text = Label("Lvl_Text", c.labelGroup, {});
        // Parented to the holder, so two steps up from this text lead to the panel with the
        // markers.
        s.Incom_Text = Label("Incom_Text", c.incomeHolder, {});
        s.ResPanel = c.resPanel;
        s.IncomePanel = c.incomePanel;
        s.Curent_Level_Text = Label("Curent_Level_Text", c.labelGroup, {});
        s.Next_Level_Text = Label("Next_Level_Text", c.labelGroup, {});
        s.Cost_Red = 5;
        s.Cost_Green = 7;
        s.Cost_Yellow = 11;
        s.Cost_Blue = 13;
        s.Cost_Biruza = 17;
        s.City_Incom_Box = {10, 25, 60, 150, 400};
        s.Map_UI_Osnova = c.labelGroup;
        s.Obuchenie_Gameobject = tutorial;
        s.Name_Res_1 = kRed;
        s.Name_Res_2 = kBlue;
        // What the content shows before the first level-up.
        for (fi::TextMesh* t : {s.Lvl_Text, s.Incom_Text, s.Curent_Level_Text, s.Next_Level_Text}) t->text = "from scene";
        return c;
    }

    // Makes one controller call per unit and passes the same cargo object each time. Unknown goods
    // throw from at, and zero units do nothing.
    void Deliver(City& c, const char* goods, int units = 1) {
        for (int i = 0; i < units; ++i) c.sc->DostavkaResursaVoid(cargo.at(goods));
    }
    // Returns -999 for a missing key, which keeps "never written" apart from a stored 0.
    int32_t Stored(const std::string& key) const { return store.HasKey(key) ? store.GetInt(key) : -999; }

    std::map<std::string, fi::GameObject*> cargo;

private:
    fi::TextMesh* Label(const std::string& name, fi::Transform* parent, fi::Vector3 local) {
        fi::GameObject* o = scene.CreateObject(name, parent);
        o->transform()->SetLocalPosition(local);
        return o->AddComponent<fi::TextMesh>();
    }
};

}  // namespace fi::testing
