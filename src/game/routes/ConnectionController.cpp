/*
 * Lets the player draw a route from one building to another, builds it, and restores saved routes.
 * While dragging, ConnectDrawingVoid casts a ray, keeps the building under the finger in
 * SelectConnectTransform and stretches the Liner to it. On release, ConnectDrawingOverVoid takes
 * that selection through ConnectVoid to BuildRoute, which clones the Liner and has the partners
 * recorded at both ends in PlayerPrefs. Loading ends in the same release path, so a restored route
 * meets the same distance and trade rules as a drawn one. PreLoading has to run on every building
 * before PostLoading runs on the first.
 */
#include "game/routes/ConnectionController.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/input/PlayerController.h"
#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "game/production/FactorySC.h"
#include "game/routes/LineController.h"
#include "game/routes/RouteLayout.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/BuildingLayout.h"
#include "game/SavedKeys.h"

FI_DEFINE_TYPE(ConnectionController)

void ConnectionController::Reflect(fi::TypeBuilder<ConnectionController>& t) {
    t.field("GC", &ConnectionController::GC)
        .field("ConnectBox", &ConnectionController::ConnectBox)
        .state("ConnectCount", &ConnectionController::ConnectCount)
        .state("SelectConnectTransform", &ConnectionController::SelectConnectTransform)
        .field("Liner", &ConnectionController::Liner)
        .field("GreenBlock", &ConnectionController::GreenBlock)
        .state("NewConnectCount", &ConnectionController::NewConnectCount)
        .field("PC", &ConnectionController::PC)
        .state("Liner_Pos_1", &ConnectionController::Liner_Pos_1)
        .state("Liner_Pos_2", &ConnectionController::Liner_Pos_2)
        .field("Obuchenie_Gameobject", &ConnectionController::Obuchenie_Gameobject)
        .op("UpFinderVoid", &ConnectionController::UpFinderVoid)
        .op("ResetVoid", &ConnectionController::ResetVoid)
        .op("PreLoading", &ConnectionController::PreLoading)
        .op("PostLoading", &ConnectionController::PostLoading);
}

namespace {

using BuildingLayout::HeadOf;
using BuildingLayout::IsBuildingTag;
using BuildingLayout::kCityTag;
using BuildingLayout::kFactoryTag;
using BuildingLayout::RouteAnchorOf;
using BuildingLayout::TouchPointOf;

// Routes touching the building of this name move the tutorial on, so renaming that building would
// stop those steps.
const char* const kTutorialFactoryName = "Factory_Red_0";
// Compared with the distance between the two building roots, and the limit itself still passes:
// offsets of 300 and 240 give about 384 and are accepted, 300 and 250 give about 391 and are too
// far.
constexpr float kMaxRouteDistance = 386.0f;

bool IsActive(const fi::GameObject* o) { return o && o->activeInHierarchy(); }

// Turns a head to face a point about the vertical axis only.
void TurnHeadToFace(fi::Transform* head, fi::Vector3 point) {
    if (!head) return;
    // LookAt can also tilt the head up or down, so only the yaw is kept afterwards: angles of (20,
    // 135, 0) become (0, 135, 0).
    head->LookAt(point);
    head->SetEulerAngles(fi::Vector3(0, head->eulerAngles().y, 0));
}

// Both keys are built from the building's name, so names must be unique and stay the same between
// sessions for saved routes to be found.
std::string CountKey(const std::string& building) { return SavedKeys::RouteCount.For(building); }
std::string PartnerKey(const std::string& building, int32_t index) { return SavedKeys::RoutePartnerKey(building, index); }

bool Contains(const std::vector<fi::Transform*>& box, const fi::Transform* t) {
    return std::find(box.begin(), box.end(), t) != box.end();
}
bool Contains(const std::vector<fi::GameObject*>& box, const fi::GameObject* o) {
    return std::find(box.begin(), box.end(), o) != box.end();
}

}  // namespace

// ---------------------------------------------------------------- drawing

void ConnectionController::DragFinderVoid(const fi::Ray& ray, fi::RaycastHit& hit, PlayerController* PCSC) {
    PC = PCSC;
    ConnectDrawingVoid(ray, hit);
}

void ConnectionController::UpFinderVoid() { ConnectDrawingOverVoid(); }

// Cancels a drawing: with the selection cleared, a release that follows finds no partner and
// builds nothing.
void ConnectionController::ResetVoid() {
    SelectConnectTransform = nullptr;
    if (Liner) {
        Liner->SetPosition(0, fi::Vector3::zero());
        Liner->SetPosition(1, fi::Vector3::zero());
    }
}

void ConnectionController::ConnectDrawingVoid(const fi::Ray& ray, fi::RaycastHit& hit) {
    if (!scene() || !scene()->physics().Raycast(ray, hit)) return;  // nothing under the finger: keep the line as it is
    fi::Transform* self = transform();
    fi::Transform* hitTransform = hit.transform();
    const std::string& hitTag = hit.gameObject()->tag;
    fi::Transform* ownTouchPoint = TouchPointOf(self);

    // The finger is still on this building's own touch point, so both ends coincide and the line
    // has no length.
    if (hitTransform == ownTouchPoint) {
        Liner_Pos_1 = ownTouchPoint->position();
        Liner_Pos_2 = Liner_Pos_1;
    } else if (!IsBuildingTag(hitTag)) {
        // Leaving a building for open ground drops the selection, so letting go here builds no
        // route and the next building touched can be selected afresh.
        SelectConnectTransform = nullptr;
        Liner_Pos_2 = hit.point;
        TurnHeadToFace(HeadOf(self), Liner_Pos_2);
        if (fi::Transform* anchor = RouteAnchorOf(self)) Liner_Pos_1 = anchor->position();
    } else if (!SelectConnectTransform) {
        // The ray hits a touch point three levels below its building's root, so three parents up
        // is the transform that stands for the partner everywhere else.
        fi::Transform* p1 = hitTransform->parent();
        fi::Transform* p2 = p1 ? p1->parent() : nullptr;
        fi::Transform* partner = p2 ? p2->parent() : nullptr;
        // Checked before anything is selected, because the lines below use the partner's anchor
        // and this building's touch point without another null test.
        if (!partner || !RouteAnchorOf(partner) || !ownTouchPoint) {
            fi::Log::Warning("Route drawing from " + gameObject()->name + ": touch point " + hit.gameObject()->name +
                             " is not under a building head (root, child 0, child 1)");
            return;
        }
        SelectConnectTransform = partner;
        // The order matters: the partner's head turns first and its anchor is read after that
        // turn, then this head turns to face that anchor and its own anchor is read last.
        // PostLoading repeats the same order.
        TurnHeadToFace(HeadOf(partner), ownTouchPoint->position());
        Liner_Pos_2 = RouteAnchorOf(partner)->position();
        TurnHeadToFace(HeadOf(self), Liner_Pos_2);
        if (fi::Transform* anchor = RouteAnchorOf(self)) Liner_Pos_1 = anchor->position();
        // Runs once per selection, since this branch is entered only while nothing is selected.
        if (GC) GC->LowVibr();
    }
    // A building under the finger while another is selected changes nothing but the line's height.

    if (!Liner) return;
    // Both ends take the Liner's own height, which keeps the line level whatever the height of the
    // anchors or the hit point.
    const float height = Liner->transform()->position().y;
    Liner_Pos_1.y = height;
    Liner_Pos_2.y = height;
    Liner->SetPosition(0, Liner_Pos_1);
    Liner->SetPosition(1, Liner_Pos_2);
}

void ConnectionController::ConnectDrawingOverVoid() {
    // The selection must stay set until ConnectVoid returns: BuildRoute and NameTestHolds read it
    // from the field, not from an argument.
    if (SelectConnectTransform) {
        ConnectVoid();
        SelectConnectTransform = nullptr;
    }
    // The line is collapsed only after ConnectVoid, since BuildRoute clones the Liner while it
    // still spans the two buildings. It is collapsed for a refused route too.
    if (Liner) {
        Liner->SetPosition(0, fi::Vector3::zero());
        Liner->SetPosition(1, fi::Vector3::zero());
    }
}

// ---------------------------------------------------------------- acceptance and building

RouteVerdict ConnectionController::JudgeRoute(const fi::Transform* partner) const {
    // Gives the verdict on a route without building it, by the same tests as ConnectVoid, so a
    // rule changed in one has to be changed in the other. An existing connection is reported
    // before distance, and two cities end in NothingToTrade.
    if (!partner) return RouteVerdict::NothingToTrade;
    if (Contains(ConnectBox, partner)) return RouteVerdict::AlreadyConnected;
    if (fi::Vector3::Distance(transform()->position(), partner->position()) > kMaxRouteDistance)
        return RouteVerdict::TooFar;
    const std::string& selfTag = gameObject()->tag;
    const std::string& partnerTag = partner->gameObject()->tag;
    if (selfTag == kFactoryTag && partnerTag == kCityTag) return RouteVerdict::Accepted;
    if (selfTag == kCityTag && partnerTag == kFactoryTag) return RouteVerdict::Accepted;
    if (selfTag == kFactoryTag && partnerTag == kFactoryTag) {
        const FactorySC* selfFactory = GetComponent<FactorySC>();
        const FactorySC* partnerFactory = partner->gameObject()->GetComponent<FactorySC>();
        if (!selfFactory || !partnerFactory) return RouteVerdict::NothingToTrade;
        // One factory needing the other's goods is enough, in either direction.
        if (Contains(partnerFactory->NeedResourseBox, gameObject()) ||
            Contains(selfFactory->NeedResourseBox, partner->gameObject()))
            return RouteVerdict::Accepted;
    }
    return RouteVerdict::NothingToTrade;
}

// Needs a selected partner: the caller tests SelectConnectTransform, and it is used here without a
// null check. A refused route simply returns and leaves the partner lists and the store untouched.
void ConnectionController::ConnectVoid() {
    fi::Transform* self = transform();
    fi::Transform* partner = SelectConnectTransform;
    if (Contains(ConnectBox, partner)) return;
    if (fi::Vector3::Distance(self->position(), partner->position()) > kMaxRouteDistance) return;

    const std::string& selfTag = gameObject()->tag;
    const std::string& partnerTag = partner->gameObject()->tag;
    if (selfTag == kFactoryTag && partnerTag == kCityTag) {
        SuccessConnect();
    } else if (selfTag == kFactoryTag && partnerTag == kFactoryTag) {
        FactorySC* selfFactory = GetComponent<FactorySC>();
        FactorySC* partnerFactory = partner->gameObject()->GetComponent<FactorySC>();
        if (!selfFactory || !partnerFactory) {
            fi::Log::Warning("Route from " + gameObject()->name + " to " + partner->gameObject()->name +
                             ": a building tagged \"Factory\" carries no FactorySC; route refused");
            return;
        }
        // The direction of the draw does not fix the direction of the goods. If the partner needs
        // this factory's goods, this factory loads; that test comes first, so it also decides when
        // each needs the other.
        if (Contains(partnerFactory->NeedResourseBox, gameObject())) {
            SuccessConnect();
        } else if (Contains(selfFactory->NeedResourseBox, partner->gameObject())) {
            // Self consumes the partner's goods: the route runs from the partner to self.
            BuildRoute(partner, self, partner->gameObject()->name + "_to_" + gameObject()->name);
            // SuccessConnect would make this factory the loading end, so this case calls
            // BuildRoute itself and repeats only the Stage_9 step of the tutorial.
            if (TutorialRunning() && IsActive(GreenBlock) && NameTestHolds())
                Obuchenie_Gameobject->GetComponent<ObuchenieSC>()->Stage_9();
        }
    } else if (selfTag == kCityTag && partnerTag == kFactoryTag) {
        SuccessConnect();
    }
}

// The factory is always the loading end when a city is involved, whichever of the two the player
// started from.
void ConnectionController::SuccessConnect() {
    fi::Transform* self = transform();
    fi::Transform* partner = SelectConnectTransform;
    const bool selfIsCity = gameObject()->tag == kCityTag;
    fi::Transform* loading = selfIsCity ? partner : self;
    fi::Transform* unloading = selfIsCity ? self : partner;
    // Named self first, also when self is the city.
    fi::GameObject* route = BuildRoute(loading, unloading, gameObject()->name + "_to_" + partner->gameObject()->name);
    if (!route) return;

    if (TutorialRunning() && NameTestHolds()) {
        ObuchenieSC* tutorial = Obuchenie_Gameobject->GetComponent<ObuchenieSC>();
        if (tutorial) {
            tutorial->Stage_2(route);
            // GreenBlock is tested after Stage_2 has returned, so whatever Stage_2 does to it
            // counts here.
            if (IsActive(GreenBlock) && NameTestHolds()) tutorial->Stage_9();
        }
    }
    if (GC) GC->HighVibr();
}

// The loading and unloading arguments give the direction of the goods, while the partner is read
// from SelectConnectTransform and may be either end.
fi::GameObject* ConnectionController::BuildRoute(fi::Transform* loading, fi::Transform* unloading,
                                                 const std::string& routeName) {
    fi::Transform* partner = SelectConnectTransform;
    FactorySC* loadingFactory = loading->gameObject()->GetComponent<FactorySC>();
    // Refusing here, before the clone is made, leaves no half-built route object and no saved
    // partner.
    if (!Liner || !loadingFactory) {
        fi::Log::Warning("Route " + routeName + ": " +
                         (Liner ? "loading building " + loading->gameObject()->name + " carries no FactorySC"
                                : "ConnectionController of " + gameObject()->name + " has no Liner") +
                         "; route refused");
        return nullptr;
    }
    fi::Transform* linerTransform = Liner->transform();
    fi::GameObject* route = scene()->Instantiate(Liner->gameObject(), nullptr);
    route->transform()->SetPosition(linerTransform->position());
    route->transform()->SetRotation(linerTransform->rotation());
    route->SetName(routeName);

    // The route is laid out between its ends before its geometry is switched on below. Without a
    // LineController it is still handed to the factory and recorded.
    fi::Transform* geometry = RouteLayout::GeometryOf(route->transform());
    LineController* layout = geometry ? geometry->gameObject()->GetComponent<LineController>() : nullptr;
    if (layout)
        layout->CreativeNewLine(loading, unloading);
    else
        fi::Log::Warning("Route " + routeName + ": the Liner object of " + gameObject()->name +
                         " has no LineController on its child 0; the route has no carriers");
    if (geometry) geometry->gameObject()->SetActive(true);

    // The route belongs to the factory that loads it, which is not always the building the player
    // drew from.
    loadingFactory->LineCreate(route);
    DobavleniueLiniiVMassiv(partner);

    if (PC && PC->PartycleConnect) {
        if (fi::Transform* touch = TouchPointOf(transform())) scene()->Instantiate(PC->PartycleConnect, touch);
        if (fi::Transform* touch = TouchPointOf(partner)) scene()->Instantiate(PC->PartycleConnect, touch);
    }
    // Every new route is heard, also one drawn toward the factory it supplies.
    if (GC) GC->PlaySound(fi::SoundCue::NewRoute);
    return route;
}

// A true result also guarantees that the tutorial object has an ObuchenieSC, which ConnectVoid
// relies on when it calls Stage_9 without a null test.
bool ConnectionController::TutorialRunning() const {
    return IsActive(Obuchenie_Gameobject) && Obuchenie_Gameobject->GetComponent<ObuchenieSC>();
}

bool ConnectionController::NameTestHolds() const {
    return gameObject()->name == kTutorialFactoryName ||
           (SelectConnectTransform && SelectConnectTransform->gameObject()->name == kTutorialFactoryName);
}

// ---------------------------------------------------------------- partners and saved routes

void ConnectionController::DobavleniueLiniiVMassiv(fi::Transform* NewConnect) {
    // Records the partner here and then calls the same method on the partner, which calls back.
    // The Contains test ends that loop, so ConnectBox must be filled before the call. For A
    // joining B: A stores B, B stores A, B calls A again, and A returns at once.
    if (!NewConnect || Contains(ConnectBox, NewConnect)) return;
    const std::string& ownName = gameObject()->name;
    fi::PreferencesStore& store = fi::PlayerPrefs();
    // The old count is the new partner's index: the first goes to index 0 and the count becomes 1.
    store.SetString(PartnerKey(ownName, ConnectCount), NewConnect->gameObject()->name);
    ConnectCount += 1;
    ConnectBox.push_back(NewConnect);
    if (auto* partner = NewConnect->gameObject()->GetComponent<ConnectionController>())
        partner->DobavleniueLiniiVMassiv(transform());
    else
        fi::Log::Warning("Route partner " + NewConnect->gameObject()->name + " of " + ownName +
                         " carries no ConnectionController; recorded at one end only");
    store.SetInt(CountKey(ownName), ConnectCount);
}

// First pass of the restore. Suppose B saved D at index 0 and A at index 1, and A is restored
// first: re-adding their route writes A over D at B's index 0. B still restores D because its
// names were copied here beforehand.
void ConnectionController::PreLoading() {
    const std::string& ownName = gameObject()->name;
    fi::PreferencesStore& store = fi::PlayerPrefs();
    savedPartnerNames_.clear();
    if (!store.HasKey(CountKey(ownName))) return;
    NewConnectCount = store.GetInt(CountKey(ownName));
    // Read the whole saved list now: the second pass of a building earlier in the restore order
    // rewrites this building's keys from index 0 as it re-adds their shared route.
    for (int32_t i = 0; i < NewConnectCount; ++i) {
        const std::string key = PartnerKey(ownName, i);
        if (!store.HasKey(key)) {
            fi::Log::Warning("Saved routes of " + ownName + ": key \"" + key + "\" is missing though \"" +
                             CountKey(ownName) + "\" holds " + std::to_string(NewConnectCount) +
                             "; the list ends there");
            break;
        }
        savedPartnerNames_.push_back(store.GetString(key));
    }
}

// Second pass, replaying each saved name as a finished drawing. A shared route is saved at both
// ends, and the building restored second finds the partner already in ConnectBox, so ConnectVoid
// returns without building it twice.
void ConnectionController::PostLoading() {
    if (NewConnectCount < 1) return;
    const std::string& ownName = gameObject()->name;
    fi::Transform* self = transform();
    for (size_t i = 0; i < savedPartnerNames_.size(); ++i) {
        const std::string& partnerName = savedPartnerNames_[i];
        fi::GameObject* found = scene()->Find(partnerName);
        fi::Transform* partner = found ? found->transform() : nullptr;
        if (!partner || !RouteAnchorOf(partner) || !IsBuildingTag(found->tag)) {
            fi::Log::Warning("Saved routes of " + ownName + ": partner \"" + partnerName + "\" (key \"" +
                             PartnerKey(ownName, static_cast<int32_t>(i)) + "\") " +
                             (found ? "is not a building with a head and route anchor"
                                    : "names no active object") +
                             "; route skipped");
            // A bad partner costs only its own route, whereas the check below concerns this
            // building itself and would fail for each name, so it ends the whole pass.
            continue;
        }
        fi::Transform* ownTouchPoint = TouchPointOf(self);
        if (!ownTouchPoint || !RouteAnchorOf(self) || !Liner) {
            fi::Log::Warning("Saved routes of " + ownName +
                             ": the building has no head with route anchor and touch point, or no Liner; "
                             "routes not restored");
            return;
        }
        SelectConnectTransform = partner;
        TurnHeadToFace(HeadOf(partner), ownTouchPoint->position());
        const fi::Vector3 q = RouteAnchorOf(partner)->position();
        TurnHeadToFace(HeadOf(self), q);
        const fi::Vector3 a = RouteAnchorOf(self)->position();
        const float height = Liner->transform()->position().y;
        // Set before the release call, which clones the Liner and then returns its points to zero
        // and clears the selection for the next name.
        Liner->SetPosition(0, fi::Vector3(a.x, height, a.z));
        Liner->SetPosition(1, fi::Vector3(q.x, height, q.z));
        ConnectDrawingOverVoid();
    }
}
