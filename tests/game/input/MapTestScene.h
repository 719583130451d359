/*
 * Builds a wired play field in one constructor and then gives tests the means to extend and drive
 * it. The scene objects come first, then the panel, then the tutorial, because later steps store
 * pointers to earlier ones. A test adds buildings and plots, writes the stored values it wants,
 * calls Start for the first frame and then sends pointer events. The gesture helpers run a frame
 * after an event, so its effect can be checked as soon as they return. Results are read from the
 * components, the log, the haptic counts and the names of root objects.
 */
#pragma once
// A small playable map for the input, panel and plot tests: the game controller object (GameController,
// AdsManager, UIController), an orthographic camera looking straight down (screen x -> world x, screen y
// -> world z), a ground plane, the input surface with PlayerController, buildings laid out as the route
// code expects, plot sellers, the upgrade panel on a screen canvas, and the tutorial object (inactive
// until a test switches it on). Pointer input goes through the engine's real event routing.
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "game/cities/BuyFabricSc.h"
#include "game/cities/CityController.h"
#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "game/monetisation/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/ui/UIController.h"
#include "game/ui/UpgradePanelLayout.h"
#include "support/BuildingBuilder.h"
#include "support/Frames.h"
#include "support/TestWorld.h"

namespace fi::testing {


using Building = TestBuilding;

// Raw pointers to the parts of one plot, all created in the scene. Selecting a plot swaps
// buyButton and otherPanel, so a plot starts with the first inactive and the second active.
struct PlotSeller {
    BuyFabricSc* seller = nullptr;
    fi::GameObject* buyButton = nullptr;
    fi::GameObject* otherPanel = nullptr;
    fi::GameObject* mark = nullptr;  // BuyNedostupno
};

// One upgrade row of the panel: its button with the max marker drawn over it, and its labels.
struct UpgradeRow {
    fi::GameObject* row = nullptr;
    fi::Button* button = nullptr;
    fi::GameObject* maxMarker = nullptr;
    fi::Text* lvl = nullptr;
    fi::Text* current = nullptr;
    fi::Text* next = nullptr;
    fi::Text* cost = nullptr;
};

// The scene, store and haptics used here come from TestWorld. The pointers below refer to objects
// created in that scene and are valid only as long as it lives.
class MapTestScene : public TestWorld {
public:

    fi::GameObject* controller = nullptr;
    GameController* gc = nullptr;
    AdsManager* ads = nullptr;
    UIController* ui = nullptr;
    fi::Camera* camera = nullptr;
    fi::GameObject* input = nullptr;
    PlayerController* pc = nullptr;
    fi::GameObject* tutorial = nullptr;
    ObuchenieSC* obuch = nullptr;
    fi::GameObject* tapEffect = nullptr;
    fi::GameObject* connectEffect = nullptr;

    fi::GameObject* canvas = nullptr;
    fi::GameObject* panel = nullptr;
    fi::GameObject* upgradeBlock = nullptr;
    UpgradeRow speed, stock, ship;
    // The order matters: BuildPanel hands these to the UIController by index.
    std::vector<fi::GameObject*> titles;  // Red, Green, Yellow, Blue, Biruza

    MapTestScene() {
        controller = scene.CreateObject("GameController");
        gc = controller->AddComponent<GameController>();
        ads = controller->AddComponent<AdsManager>();
        ui = controller->AddComponent<UIController>();
        gc->MoneyText = scene.CreateObject("MoneyText")->AddComponent<fi::Text>();

        fi::GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        // The pan tests expect the height of 500 to stay as it is while X and Z change.
        cam->transform()->SetPosition({0, 500, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        camera = cam->AddComponent<fi::Camera>();
        camera->orthographicSize = 250;

        fi::GameObject* ground = scene.CreateObject("Ground");
        // Gives a press on open ground something for its ray to hit. With this collider disabled,
        // a touch there records no pan start.
        ground->AddComponent<fi::PlaneCollider>()->size = fi::Vector2(5000, 5000);

        // Effects are templates, so what appears in play is a copy. A tap's copy is named
        // "TapEffect(Clone)", which is the name the tap tests count.
        tapEffect = scene.CreateTemplate("TapEffect");
        tapEffect->AddComponent<fi::ParticleSystem>();
        connectEffect = scene.CreateTemplate("ConnectEffect");
        connectEffect->AddComponent<fi::ParticleSystem>();

        input = scene.CreateObject("InputSurface");
        input->AddComponent<fi::InputSurface>();
        pc = input->AddComponent<PlayerController>();
        pc->GC = gc;
        pc->_camera = camera;
        pc->UI_Controller = ui;
        pc->CameraTransform = cam->transform();
        pc->MainCamera = camera;
        pc->PartycleTap = tapEffect;
        pc->PartycleConnect = connectEffect;
        // The two controllers point at each other, so this link has to wait until the
        // PlayerController exists.
        gc->PC = pc;

        // The panel goes first because BuildTutorial passes on upgradeBlock, which BuildPanel
        // creates. The advert manager gets the tutorial object only after both, when the pointer
        // is set.
        BuildPanel();
        BuildTutorial();
        ads->ObuchObject = tutorial;
        ads->GC = gc;
    }

    // ------------------------------------------------------------------ content

    Building AddFactory(const std::string& name, fi::Vector3 position) {
        // The shared building is made and wired first, then turned into a factory by adding
        // FactorySC. Each value list is one longer than its cost list, eleven speed values to ten
        // costs and five ship values to four, which leaves one cost for each step between
        // neighbouring values.
        Building b = AddBuilding(name, "Factory", position);
        b.factory = b.root->AddComponent<FactorySC>();
        FactorySC& f = *b.factory;
        f.UI_Controller = ui;
        // Matches the first entry of Speed_Box, so the factory starts at the bottom of its list.
        f.Speed = 1;
        f.Speed_Box = {1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5, 5.5f, 6};
        f.Stock_Znachenie_Box = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        f.Ship_Znachenie_Box = {1, 2, 3, 4, 5};
        // No amount occurs in two of the three cost lists: they start at 100, 110 and 120 and rise
        // by 100. A price taken from the wrong list therefore shows up as a wrong number.
        f.Speed_Cost_Box = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
        f.Stock_Cost_Box = {110, 210, 310, 410, 510, 610, 710, 810, 910, 1010};
        f.Ship_Cost_Box = {120, 220, 320, 420};
        return b;
    }
    Building AddCity(const std::string& name, fi::Vector3 position) { return AddBuilding(name, "City", position); }

    // A plot for sale with its collider, prompt, idle sign and unavailable mark; `open` is the building
    // it becomes (left inactive).
    PlotSeller AddSeller(const std::string& name, fi::Vector3 position, int32_t cost, fi::GameObject* open) {
        PlotSeller p;
        fi::GameObject* obj = scene.CreateObject(name);
        // The tag and the sphere collider go on the seller's own object, whose position is also
        // the point that tests tap.
        obj->tag = "BuyFactory";
        obj->transform()->SetPosition(position);
        obj->AddComponent<fi::SphereCollider>()->radius = 8;
        p.seller = obj->AddComponent<BuyFabricSc>();
        p.buyButton = scene.CreateObject("BuyButton", obj->transform());
        p.buyButton->SetActive(false);
        p.otherPanel = scene.CreateObject("OtherPanel", obj->transform());
        p.mark = scene.CreateObject("BuyNedostupno", obj->transform());
        p.mark->SetActive(false);
        p.seller->ADS_SC = ads;
        p.seller->GC = gc;
        p.seller->BuyButton = p.buyButton;
        p.seller->OtherPanel = p.otherPanel;
        p.seller->BuyNedostupno = p.mark;
        p.seller->Open = open;
        p.seller->Obuchenie_Gameobject = tutorial;
        p.seller->Cost = cost;
        // The building is hidden here, so a test can recognise a purchase by its becoming active.
        // A null `open` is accepted and leaves the plot with nothing to show.
        if (open) open->SetActive(false);
        // Plots are listed in the order they are added.
        gc->BuyFabric_Box.push_back(p.seller);
        return p;
    }

    // ------------------------------------------------------------------ running

    /// First frame as a returning player (the tutorial was finished, so the store is kept), with the
    /// loading screen taken as over so haptic ticks are given.
    void Start() {
        // An "Obuch" value already in the store, for example one copied by RestartFrom, is kept.
        // Anything start-up should read, such as the saved money, must be written before this
        // call.
        if (!store.HasKey("Obuch")) store.SetInt("Obuch", 1);
        scene.Frame(kFrameAt60);
        gc->Loading = true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrameAt60);
    }
    /// A restart: this scene's store begins with every key another session left.
    void RestartFrom(const fi::PreferencesStore& previous) {
        // Each entry holds one of the three types, so one of the tests below matches and the value
        // is stored again under its own type. Keys that exist only in this store stay as they are,
        // so this adds to the store and does not replace it.
        for (const fi::PreferenceEntry& e : previous.Entries()) {
            if (auto* i = std::get_if<int32_t>(&e.value)) store.SetInt(e.key, *i);
            if (auto* f = std::get_if<float>(&e.value)) store.SetFloat(e.key, *f);
            if (auto* t = std::get_if<std::string>(&e.value)) store.SetString(e.key, *t);
        }
    }
    /// Switches the tutorial on after start-up (its own start switched it off because "Obuch" is stored).
    void RunTutorial() {
        // Call Start first. The tutorial object is still active before the first frame, and its
        // own start would switch it off again.
        tutorial->SetActive(true);
        ui->ObuchStage = false;
    }

    // Drops the depth and keeps the pixel position. The result holds for the camera's present
    // place and size, so ask again after a pan or a zoom.
    fi::Vector2 ScreenOf(fi::Vector3 world) const {
        fi::Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    fi::Vector2 ScreenOf(const fi::Transform* t) const { return ScreenOf(t->position()); }

    // Down, Move and Up each run one frame after their event. A test that needs two events within
    // the same frame must call scene.input() itself and then run the frame.
    void Down(int id, fi::Vector2 p) {
        scene.input().PointerDown(id, p);
        Frames(1);
    }
    void Move(int id, fi::Vector2 p) {
        scene.input().PointerMove(id, p);
        Frames(1);
    }
    void Up(int id, fi::Vector2 p) {
        scene.input().PointerUp(id, p);
        Frames(1);
    }
    // Uses pointer 0 with the press and the lift in separate frames and no move between them, so
    // finger 0 must not be down already.
    void Tap(fi::Vector2 p) {
        Down(0, p);
        Up(0, p);
    }
    /// Moves a pressed pointer to `to` in `steps` drag events, one per frame.
    void DragTo(int id, fi::Vector2 from, fi::Vector2 to, int steps = 4) {
        // `from` is not sent again; it should be where the pointer already is. From x 0 to 540 in
        // 5 steps the events arrive at 108, 216, 324, 432 and 540. The cast matters: with integer
        // division the fraction would stay 0 until the last step.
        for (int i = 1; i <= steps; ++i) Move(id, from + (to - from) * (static_cast<float>(i) / steps));
    }
    /// Presses a screen-space button through the real hit test at the centre of its rectangle.
    void PressAtCentre(const fi::GameObject* obj) {
        // The object must have a UIRect, as this is not checked. The tap carries a position and
        // not the object, so whatever the hit test finds there receives it.
        fi::ScreenRect r = obj->GetComponent<fi::UIRect>()->ScreenRectangle();
        Tap({r.x + r.w / 2, r.y + r.h / 2});
    }

    int AdvertMoments() const { return Count("video_ads_available"); }
    static int Count(const std::string& line) {
        // Adds 1 for each log text equal to the whole line; a longer text that merely contains it
        // does not count.
        int n = 0;
        for (const std::string& t : fi::Log::Texts()) n += t == line;
        return n;
    }
    // A running total, so take it before the action and compare afterwards.
    size_t LightTicks() {
        return haptics().Count(fi::HapticCall::SelectionTick);
    }
    size_t SuccessTicks() {
        return haptics().Count(fi::HapticCall::SuccessPattern);
    }
    std::vector<fi::GameObject*> Routes() const {
        std::vector<fi::GameObject*> out;
        // Routes are recognised by name among the root objects, as in "Factory_Red_0_to_City_1". A
        // test object at the root with "_to_" in its name would be counted too, while a child
        // object would not.
        for (fi::GameObject* r : scene.roots())
            if (!r->isDestroyed() && r->name.find("_to_") != std::string::npos) out.push_back(r);
        return out;
    }

private:
    // The anchors and pivot keep their defaults; a caller that needs others sets them afterwards,
    // as BuildPanel does.
    fi::GameObject* UiObject(const std::string& name, fi::Transform* parent, fi::Vector2 pos, fi::Vector2 size) {
        fi::GameObject* o = scene.CreateObject(name, parent);
        auto* r = o->AddComponent<fi::UIRect>();
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return o;
    }
    fi::Text* Label(const std::string& name, fi::Transform* parent) {
        return scene.CreateObject(name, parent)->AddComponent<fi::Text>();
    }

    // The decorations of the three cost forms, then the label's places for them.
    fi::Text* CostLabel(const std::string& name, fi::Transform* parent) {
        fi::Text* t = Label(name, parent);
        using namespace UpgradePanelLayout;
        for (int i = 0; i < kCostForms; ++i) CreatePart(scene, "Form_" + std::to_string(i), t->transform(), i);
        // Place 0 lies at (10, -1, 0), place 1 at (20, -2, 0) and place 2 at (30, -3, 0). As they
        // all differ, a form's position tells which place it was moved to.
        for (int i = 0; i < kCostForms; ++i)
            CreatePart(scene, "Place_" + std::to_string(i), t->transform(), kFirstCostPreset + i)
                ->transform()
                ->SetLocalPosition({10.0f * (i + 1), -1.0f * (i + 1), 0});
        return t;
    }

    // `type` does two jobs: it forms the object names and is the argument the button passes to the
    // UIController. The panel must exist already, because the row is made its child.
    UpgradeRow Row(const std::string& type, float x, int buttonIndex) {
        UpgradeRow r;
        r.row = scene.CreateObject(type + "Row", panel->transform());
        fi::Transform* row = r.row->transform();
        r.lvl = Label(type + "_Lvl_Text", row);
        r.current = Label(type + "_Current_Value_Text", row);
        r.next = Label(type + "_Next_Value_Text", row);
        r.cost = CostLabel(type + "_Cost_Text", row);
        fi::GameObject* button = UiObject("Uprade_" + std::to_string(buttonIndex), row, {x, 0}, {220, 120});
        button->AddComponent<fi::Image>();
        r.button = button->AddComponent<fi::Button>();
        // The click is bound as data, by class and method name, so pressing the Speed button calls
        // UpgradeVoid with "Speed" on the controller object.
        fi::CallBinding click;
        click.target = controller;
        click.cls = "UIController";
        click.op = "UpgradeVoid";
        click.arg.kind = fi::ArgKind::String;
        click.arg.s = type;
        r.button->onClick.push_back(click);
        // Drawn after the button, over the same rectangle.
        r.maxMarker = UiObject("Button_" + type + "_Max", row, {x, 0}, {220, 120});
        r.maxMarker->AddComponent<fi::Image>();
        r.maxMarker->SetActive(false);
        // The speed row's moving part and its two places.
        using namespace UpgradePanelLayout;
        // Starts at (1, 1, 1), which is neither of the two places, so a test can tell whether the
        // part was moved at all and to which one.
        CreatePart(scene, "Moving", row, kSpeedRowMoved)->transform()->SetLocalPosition({1, 1, 1});
        CreatePart(scene, "UsualPlace", row, kSpeedRowUsualPlace)->transform()->SetLocalPosition({5, 0, 0});
        CreatePart(scene, "Level9Place", row, kSpeedRowLevel9Place)->transform()->SetLocalPosition({-7, 2, 0});
        return r;
    }

    void BuildPanel() {
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<fi::Canvas>();
        // The panel covers the bottom 700 pixels of the screen.
        panel = UiObject("Upgrade_Panel", canvas->transform(), {0, 0}, {0, 700});
        auto* pr = panel->GetComponent<fi::UIRect>();
        // Anchoring to both lower corners with a width difference of 0 makes the panel as wide as
        // its parent. The pivot on the lower edge lets its height extend upwards from the bottom
        // of the screen.
        pr->anchorMin = {0, 0};
        pr->anchorMax = {1, 0};
        pr->pivot = {0.5f, 0};
        panel->AddComponent<fi::Image>();
        panel->SetActive(false);
        // The centres are 300 apart and the buttons 220 wide, so 80 remain between neighbours and
        // a press at one centre cannot land on the next button.
        speed = Row("Speed", -300, 1);
        stock = Row("Stock", 0, 2);
        ship = Row("Ship", 300, 3);
        for (const char* colour : {"Red", "Green", "Yellow", "Blue", "Biruza"}) {
            fi::GameObject* t = scene.CreateObject(std::string("Object_Name_Text_") + colour + "_Panel", panel->transform());
            t->SetActive(false);
            titles.push_back(t);
        }
        // Stands outside the panel and is shared: both the UIController and the tutorial get this
        // same object.
        upgradeBlock = scene.CreateObject("UpgradeBlock");
        upgradeBlock->SetActive(false);

        ui->ADS_SC = ads;
        ui->Upgrade_Panel = panel;
        ui->Object_Name_Text_Red_Panel = titles[0];
        ui->Object_Name_Text_Green_Panel = titles[1];
        ui->Object_Name_Text_Yellow_Panel = titles[2];
        ui->Object_Name_Text_Blue_Panel = titles[3];
        ui->Object_Name_Text_Biruza_Panel = titles[4];
        ui->Speed_Lvl_Text = speed.lvl;
        ui->Stock_Lvl_Text = stock.lvl;
        ui->Ship_Lvl_Text = ship.lvl;
        ui->Speed_Current_Value_Text = speed.current;
        ui->Stock_Current_Value_Text = stock.current;
        ui->Ship_Current_Value_Text = ship.current;
        ui->Speed_Next_Value_Text = speed.next;
        ui->Stock_Next_Value_Text = stock.next;
        ui->Ship_Next_Value_Text = ship.next;
        ui->Speed_Cost_Text = speed.cost;
        ui->Stock_Cost_Text = stock.cost;
        ui->Ship_Cost_Text = ship.cost;
        ui->Uprade_1 = speed.button;
        ui->Uprade_2 = stock.button;
        ui->Uprade_3 = ship.button;
        ui->Button_Speed_Max = speed.maxMarker;
        ui->Button_Stock_Max = stock.maxMarker;
        ui->Button_Ship_Max = ship.maxMarker;
        ui->UpgradeBlock = upgradeBlock;
    }

    // Must run before buildings or plots are added, since they copy the `tutorial` pointer. The
    // object is left active here; its own start-up deals with it in the first frame.
    void BuildTutorial() {
        tutorial = scene.CreateObject("Obuchenie");
        obuch = tutorial->AddComponent<ObuchenieSC>();
        obuch->GC = gc;
        obuch->PC = pc;
        obuch->UpgradeBlock = upgradeBlock;
        // Pairs a pointer to member with a name, so that one loop body can create each hint, hide
        // it and store it in its field. Only stages 3 to 7 have a hint object.
        for (auto [field, name] : {std::pair{&ObuchenieSC::Stage_3_Object, "Stage_3"},
                                   std::pair{&ObuchenieSC::Stage_4_Object, "Stage_4"},
                                   std::pair{&ObuchenieSC::Stage_5_Object, "Stage_5"},
                                   std::pair{&ObuchenieSC::Stage_6_Object, "Stage_6"},
                                   std::pair{&ObuchenieSC::Stage_7_Object, "Stage_7"}}) {
            fi::GameObject* hint = scene.CreateObject(std::string(name) + "_Hint");
            hint->SetActive(false);
            obuch->*field = hint;
        }
        pc->Obuchenie_Gameobject = tutorial;
        ui->Obuchenie_Gameobject = tutorial;
    }

    // The common part of factories and cities. The endpoint receives the game controller, the
    // input controller and the tutorial, so it relies on the constructor having finished.
    Building AddBuilding(const std::string& name, const std::string& tag, fi::Vector3 position) {
        BuildingShape shape;
        shape.touchRadius = 6;
        shape.raisedRouteGeometry = false;
        Building b = BuildBuilding(scene, name, tag, position, shape);
        b.endpoint->GC = gc;
        b.endpoint->PC = pc;
        b.endpoint->Obuchenie_Gameobject = tutorial;
        return b;
    }
};

}  // namespace fi::testing
