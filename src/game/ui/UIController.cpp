/*
 * Runs the factory upgrade panel from the tap that opens it to the touch that closes it. Opening
 * remembers the factory and asks it to fill the panel; the fill methods write levels, costs and
 * values and keep the three costs that an upgrade later charges. A button press charges the stored
 * cost first and then passes the upgrade to the remembered factory. The tutorial is moved on from
 * both opening and upgrading, and the camera shift made on opening is undone on closing.
 */
#include "game/ui/UIController.h"

#include <charconv>
#include <cmath>

#include "game/flow/GameController.h"
#include "game/monetisation/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "game/production/FactorySC.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/ui/UpgradePanelLayout.h"
#include "game/BuildingLayout.h"

FI_DEFINE_TYPE(UIController)

void UIController::Reflect(fi::TypeBuilder<UIController>& t) {
    // The entries registered as state are the ones this class assigns itself: GC in Start, the
    // factory on opening, the costs on each fill and ObuchStage on a carrier upgrade.
    t.state("GC", &UIController::GC)
        .field("ADS_SC", &UIController::ADS_SC)
        .field("Upgrade_Panel", &UIController::Upgrade_Panel)
        .field("Object_Name_Text_Red_Panel", &UIController::Object_Name_Text_Red_Panel)
        .field("Object_Name_Text_Green_Panel", &UIController::Object_Name_Text_Green_Panel)
        .field("Object_Name_Text_Yellow_Panel", &UIController::Object_Name_Text_Yellow_Panel)
        .field("Object_Name_Text_Blue_Panel", &UIController::Object_Name_Text_Blue_Panel)
        .field("Object_Name_Text_Biruza_Panel", &UIController::Object_Name_Text_Biruza_Panel)
        .field("Speed_Lvl_Text", &UIController::Speed_Lvl_Text)
        .field("Stock_Lvl_Text", &UIController::Stock_Lvl_Text)
        .field("Ship_Lvl_Text", &UIController::Ship_Lvl_Text)
        .field("Speed_Current_Value_Text", &UIController::Speed_Current_Value_Text)
        .field("Stock_Current_Value_Text", &UIController::Stock_Current_Value_Text)
        .field("Ship_Current_Value_Text", &UIController::Ship_Current_Value_Text)
        .field("Speed_Next_Value_Text", &UIController::Speed_Next_Value_Text)
        .field("Stock_Next_Value_Text", &UIController::Stock_Next_Value_Text)
        .field("Ship_Next_Value_Text", &UIController::Ship_Next_Value_Text)
        .field("Speed_Cost_Text", &UIController::Speed_Cost_Text)
        .field("Stock_Cost_Text", &UIController::Stock_Cost_Text)
        .field("Ship_Cost_Text", &UIController::Ship_Cost_Text)
        .state("Cost_1", &UIController::Cost_1)
        .state("Cost_2", &UIController::Cost_2)
        .state("Cost_3", &UIController::Cost_3)
        .field("Uprade_1", &UIController::Uprade_1)
        .field("Uprade_2", &UIController::Uprade_2)
        .field("Uprade_3", &UIController::Uprade_3)
        .field("Button_Speed_Max", &UIController::Button_Speed_Max)
        .field("Button_Stock_Max", &UIController::Button_Stock_Max)
        .field("Button_Ship_Max", &UIController::Button_Ship_Max)
        .state("FactoryController", &UIController::FactoryController)
        .field("Obuchenie_Gameobject", &UIController::Obuchenie_Gameobject)
        .state("ObuchStage", &UIController::ObuchStage)
        .field("UpgradeBlock", &UIController::UpgradeBlock)
        .field("ViewCamera", &UIController::ViewCamera)
        .op("FactoryUpgradePanelClose", &UIController::FactoryUpgradePanelClose)
        .op("UpgradeVoid", &UIController::UpgradeVoid)
        .op("CostProverka", &UIController::CostProverka);
}

namespace {

void SetActive(fi::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void SetText(fi::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// Looks at the object's own switch, not its parents'. The panel is filled while it may still be
// hidden, and a max marker inside it has to count as shown even then.
bool Shown(const fi::GameObject* obj) { return obj && obj->activeSelf(); }

// A single-precision number in its general form: up to seven significant digits, "." as separator,
// trailing zeros dropped (1.5, 2, 0.1), exponent form "1E+07" for very large or small values.
std::string GeneralFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to zero as well, so it is written "0" and not "-0".
    if (value == 0.0f) return "0";
    char buf[48];
    // This conversion ignores the locale, so the separator stays a point on every device. A failed
    // conversion gives an empty string.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string s(buf, ec == std::errc() ? end : buf);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// A button sits under its max marker once the track is at its last level; the marker blocks presses
// through the hit test, and the button stays unpressable too, so a marker laid out as the button's
// own child (where a press would reach the button) cannot let an upgrade be charged at the top level.
void SetPressable(fi::Button* button, int32_t cost, float money, const fi::GameObject* maxMarker) {
    // A cost equal to the money is affordable: 500 against 500 leaves the button pressable.
    if (button) button->interactable = static_cast<float>(cost) <= money && !Shown(maxMarker);
}
}  // namespace

// Replaces whatever GC held, so the GameController has to sit on this same object.
void UIController::Start() { GC = gameObject()->GetComponent<GameController>(); }

bool UIController::TutorialRunning() const {
    // Unlike Shown, this needs the parents active too, since the tutorial runs only while its
    // object is really active in the scene.
    return Obuchenie_Gameobject && Obuchenie_Gameobject->activeInHierarchy();
}

// ------------------------------------------------------------------------------------ open and close

void UIController::FactoryUpgradePanelOpen(FactorySC* FC) {
    // While the block is shown, a tap changes nothing, and the factory remembered earlier stays
    // the current one.
    if (Shown(UpgradeBlock)) return;
    if (!FC) {
        fi::Log::Warning("UIController on '" + gameObject()->name + "': FactoryUpgradePanelOpen called without a factory");
        return;
    }
    FactoryController = FC;

    // The title is picked by the exact object name, so renaming a factory in the scene breaks the
    // match.
    const std::string& name = FC->gameObject()->name;
    fi::GameObject* title = nullptr;
    if (name == "Factory_Red_0")
        title = Object_Name_Text_Red_Panel;
    else if (name == "Factory_Green")
        title = Object_Name_Text_Green_Panel;
    else if (name == "Factory_Blue")
        title = Object_Name_Text_Blue_Panel;
    else if (name == "Factory_Yellow")
        title = Object_Name_Text_Yellow_Panel;
    else if (name == "Factory_Aqua")
        title = Object_Name_Text_Biruza_Panel;
    // With an unknown name all titles stay as they were, and the panel still opens.
    if (title) {
        for (fi::GameObject* panel : {Object_Name_Text_Red_Panel, Object_Name_Text_Green_Panel,
                                      Object_Name_Text_Yellow_Panel, Object_Name_Text_Blue_Panel,
                                      Object_Name_Text_Biruza_Panel})
            SetActive(panel, false);
        title->SetActive(true);
    }

    if (name == "Factory_Red_0" && TutorialRunning())
        if (auto* tutorial = Obuchenie_Gameobject->GetComponent<ObuchenieSC>()) {
            tutorial->Stage_4();
            // Stage 4 is called each time the red factory is opened while the tutorial runs, stage
            // 5 only until the first carrier upgrade.
            if (!ObuchStage) tutorial->Stage_5();
        }

    // The factory answers through the three fill methods below, which also store the costs, so the
    // texts are in place before the panel appears.
    FactoryController->UI_Visual_Void();
    SetActive(Upgrade_Panel, true);
    // The factory's front wall, half its 14-unit body (drawn at its base's scale), stays above the panel.
    const fi::Transform* base = BuildingLayout::BaseOf(FC->transform());
    // Without a base the factory's own scale is used. At a scale of 0.5 the front lies 3.5 units
    // from the root.
    const float front = 7.0f * (base ? base->lossyScale().z : FC->transform()->lossyScale().z);
    // Has to follow the activation above, because the nudge does nothing for an inactive panel. It
    // first takes back an earlier shift, so tapping a second factory with the panel open does not
    // add one shift to another.
    viewNudge_.RaiseAbove(ViewCamera, FC->transform(), Upgrade_Panel, front);
}

void UIController::FactoryUpgradePanelClose() {
    // Map touches arrive here with the panel closed too; without this return each of them would
    // ask for an interstitial.
    if (!Shown(Upgrade_Panel)) return;
    Upgrade_Panel->SetActive(false);
    viewNudge_.Undo();
    if (ADS_SC) ADS_SC->InterserstitalAdsShow();
}

// ------------------------------------------------------------------------------------ upgrade

void UIController::UpgradeVoid(const std::string& Type) {
    // The money is not checked here: the method relies on the buttons being unpressable when a
    // cost is too high or a track is at its top. Charging comes before the factory's upgrade
    // because a refill of the panel overwrites the stored cost, and charging afterwards would then
    // take the price of the next level.
    if (Type == "Speed") {
        if (GC) GC->MoneyMinis(Cost_1);
    } else if (Type == "Stock") {
        if (GC) GC->MoneyMinis(Cost_2);
    } else if (Type == "Ship") {
        if (GC) GC->MoneyMinis(Cost_3);
        // Only the first carrier upgrade gets here. It moves the tutorial on if there is one, and
        // closes the panel.
        if (!ObuchStage) {
            if (Obuchenie_Gameobject)
                if (auto* tutorial = Obuchenie_Gameobject->GetComponent<ObuchenieSC>()) tutorial->Stage_6();
            FactoryUpgradePanelClose();
        }
        ObuchStage = true;
    }
    // Closing the panel does not clear the remembered factory, so the upgrade still reaches it
    // after the tutorial's early close above.
    if (FactoryController) FactoryController->UpgradeVoid(Type);
    if (GC) GC->PlaySound(fi::SoundCue::Upgrade);
    if (GC) GC->LowVibr();
}

// ------------------------------------------------------------------------------------ panel fill

void UIController::UI_Lvl_Visual_Void(int32_t New_Speed_Lvl, int32_t New_Stock_Lvl, int32_t New_Ship_Lvl) {
    SetText(Speed_Lvl_Text, "Lvl " + fi::FormatInt(New_Speed_Lvl));
    SetText(Stock_Lvl_Text, "Lvl " + fi::FormatInt(New_Stock_Lvl));
    SetText(Ship_Lvl_Text, "Lvl " + fi::FormatInt(New_Ship_Lvl));
    SpeedRowPlacement(New_Speed_Lvl);
    // Set on every fill, both ways: a marker left on by a factory at its top level goes off again
    // for one that is below it.
    SetActive(Button_Speed_Max, New_Speed_Lvl == kTopSpeedLvl);
    SetActive(Button_Stock_Max, New_Stock_Lvl == kTopStockLvl);
    SetActive(Button_Ship_Max, New_Ship_Lvl == kTopShipLvl);
    // A marker just shown takes its button out of use at once, before the costs refresh the rest.
    if (Shown(Button_Speed_Max) && Uprade_1) Uprade_1->interactable = false;
    if (Shown(Button_Stock_Max) && Uprade_2) Uprade_2->interactable = false;
    // These lines only switch buttons off. Switching one back on is left to CostProverka, which
    // knows the money.
    if (Shown(Button_Ship_Max) && Uprade_3) Uprade_3->interactable = false;
}

void UIController::SpeedRowPlacement(int32_t speedLvl) {
    if (!Speed_Lvl_Text) return;
    // The row is found through its level label, so the label has to stay a direct child of the
    // row.
    fi::Transform* row = Speed_Lvl_Text->transform()->parent();
    fi::Transform* moved = UpgradePanelLayout::SpeedRowMovedOf(row);
    fi::Transform* place = UpgradePanelLayout::SpeedRowPlaceOf(row, speedLvl);
    if (!moved || !place) {
        fi::Log::Warning("UIController on '" + gameObject()->name +
                         "': the speed row (parent of Speed_Lvl_Text) needs children 6 to 8");
        return;
    }
    // Copies one local position to the other, which puts the part in the right place only while
    // both share the same parent.
    moved->SetLocalPosition(place->localPosition());
}

void UIController::UI_Cost_Void_Visual_Void(int32_t New_Speed_Cost, int32_t New_Stock_Cost, int32_t New_Ship_Cost) {
    CostLabel(Speed_Cost_Text, New_Speed_Cost, "Speed_Cost_Text");
    CostLabel(Stock_Cost_Text, New_Stock_Cost, "Stock_Cost_Text");
    CostLabel(Ship_Cost_Text, New_Ship_Cost, "Ship_Cost_Text");
    // The costs are stored before the money check below is started, because CostProverka compares
    // against these fields; the other way round the buttons would follow the previous factory's
    // prices.
    Cost_1 = New_Speed_Cost;
    Cost_2 = New_Stock_Cost;
    Cost_3 = New_Ship_Cost;
    if (GC) GC->MoneyProverka();
}

void UIController::CostLabel(fi::Text* label, int32_t cost, const char* field) {
    if (!label) return;
    // Form 0 is below 1000, form 1 runs from 1000 to 9999 and form 2 starts at 10000. Forms 1 and
    // 2 write the number alike and differ only in decoration and place: 1500 is passed on as 1.5
    // and 12000 as 12, each with a "K" behind it.
    const int form = cost < 1000 ? 0 : (cost <= 9999 ? 1 : 2);
    label->text = form == 0 ? fi::FormatInt(cost) : fi::FormatF1(static_cast<float>(cost) / 1000.0f) + "K";

    fi::Transform* t = label->transform();
    // The text is already written at this point, so a label without the expected children still
    // shows the right cost and only misses its layout.
    if (t->childCount() < UpgradePanelLayout::kCostLabelChildren) {
        fi::Log::Warning("UIController on '" + gameObject()->name + "': " + field +
                         " needs six children (three decorations, three preset places)");
        return;
    }
    for (int i = 0; i < UpgradePanelLayout::kCostForms; ++i)
        UpgradePanelLayout::CostDecorationOf(t, i)->gameObject()->SetActive(i == form);
    // The preset is a child of the label it places. Its local position does not change when the
    // label moves, so filling the panel repeatedly gives the same place and does not drift.
    t->SetLocalPosition(UpgradePanelLayout::CostPresetOf(t, form)->localPosition());
}

void UIController::UI_Value_Void_Visual_Void(float Current_Speed_Value, int32_t Current_Stock_Value,
                                             int32_t Current_Ship_Value, float Next_Speed_Value,
                                             int32_t Next_Stock_Value, int32_t Next_Ship_Value) {
    // Speed is the only fractional track, so it takes the general form, while stock and carriers
    // are whole numbers.
    SetText(Speed_Current_Value_Text, GeneralFloat(Current_Speed_Value));
    SetText(Stock_Current_Value_Text, fi::FormatInt(Current_Stock_Value));
    SetText(Ship_Current_Value_Text, fi::FormatInt(Current_Ship_Value));
    SetText(Speed_Next_Value_Text, GeneralFloat(Next_Speed_Value));
    SetText(Stock_Next_Value_Text, fi::FormatInt(Next_Stock_Value));
    SetText(Ship_Next_Value_Text, fi::FormatInt(Next_Ship_Value));
}

// ------------------------------------------------------------------------------------ affordability

void UIController::CostProverka(float MoneyZn) {
    // Compares with the costs stored by the last fill, so they belong to the factory last shown,
    // whether or not the panel is open now.
    SetPressable(Uprade_1, Cost_1, MoneyZn, Button_Speed_Max);
    SetPressable(Uprade_2, Cost_2, MoneyZn, Button_Stock_Max);
    SetPressable(Uprade_3, Cost_3, MoneyZn, Button_Ship_Max);
}
