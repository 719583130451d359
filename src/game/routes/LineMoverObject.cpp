/*
 * Drives one carrier slot round its route. CreativePosition stores the waypoints and stands the
 * slot at its start, Start registers it with the CarrierSystem, and ArrivedStep then decides at a
 * waypoint whether to load, unload or head on. The stop counters have two homes, the slot's own
 * fields before it has an entry and the entry afterwards, so code here reaches them through
 * accessors. Each change of waypoint, speed or stop length must also be copied to the entry, which
 * AimEntry does for all of them together.
 */
#include "game/routes/LineMoverObject.h"

#include <cmath>

#include "game/cities/CityController.h"
#include "game/routes/CargoLayout.h"
#include "game/routes/CarrierSystem.h"
#include "game/routes/RouteLayout.h"
#include "platform/core/Log.h"
#include "game/production/FactorySC.h"

FI_DEFINE_TYPE(LineMoverObject)

void LineMoverObject::Reflect(fi::TypeBuilder<LineMoverObject>& t) {
    // Speed, the stop lengths and the counters are registered with a getter and setter, so access
    // by name also reaches the entry of a started slot.
    t.field("Pos_1", &LineMoverObject::Pos_1)
        .field("Pos_2", &LineMoverObject::Pos_2)
        .field("Pos_3", &LineMoverObject::Pos_3)
        .field("Pos_4", &LineMoverObject::Pos_4)
        .field("Pos_5", &LineMoverObject::Pos_5)
        .field("Pos_6", &LineMoverObject::Pos_6)
        .field("ActivePos", &LineMoverObject::ActivePos)
        .state("Speed", &LineMoverObject::speed, &LineMoverObject::SetSpeed)
        .state("ZaderjkaNaPogruzku", &LineMoverObject::stopLength, &LineMoverObject::SetStopLength)
        .state("ZaderjkaReal", &LineMoverObject::stopSteps, &LineMoverObject::SetStopSteps)
        .state("Zaderjka_Mejdu", &LineMoverObject::turnLength, &LineMoverObject::SetTurnLength)
        .state("Zaderjka_Mejdu_Real", &LineMoverObject::turnStep, &LineMoverObject::SetTurnStep)
        .state("PogruzkaFactory", &LineMoverObject::PogruzkaFactory)
        .state("RazgruzkaFactory", &LineMoverObject::RazgruzkaFactory)
        .state("CityProdazja", &LineMoverObject::CityProdazja)
        .field("MyShip", &LineMoverObject::MyShip)
        .state("TransporterResa", &LineMoverObject::TransporterResa)
        .field("Stock_Box", &LineMoverObject::Stock_Box)
        .field("StockPogruzkaCount", &LineMoverObject::StockPogruzkaCount)
        .field("ObuchGameObject", &LineMoverObject::ObuchGameObject)
        .state("MoneyParticle", &LineMoverObject::MoneyParticle)
        .state("PogruzkaBool", &LineMoverObject::loadingUnits, &LineMoverObject::SetLoadingUnits)
        .state("MoneyParticleBool", &LineMoverObject::MoneyParticleBool)
        .op("ShipCreating", &LineMoverObject::ShipCreating)
        .op("ValuePlus", &LineMoverObject::ValuePlus)
        .op("ObuchVoid_Start", &LineMoverObject::ObuchVoid_Start)
        .op("ObuchVoid_End", &LineMoverObject::ObuchVoid_End);
}

namespace {
constexpr float kNormalSpeed = 0.2f;
constexpr float kTutorialSpeed = 0.6f;
}  // namespace

void LineMoverObject::CreativePosition(fi::Transform* pos1, fi::Transform* pos2, fi::Transform* pos3,
                                       fi::Transform* pos4, fi::Transform* NewActivePos, fi::Transform* pos5,
                                       fi::Transform* pos6, FactorySC* New_PogruzkaFactory,
                                       FactorySC* New_RazgruzkaFactory, CityController* New_CityProdazja) {
    Pos_1 = pos1;
    Pos_2 = pos2;
    Pos_3 = pos3;
    Pos_4 = pos4;
    Pos_5 = pos5;
    Pos_6 = pos6;
    ActivePos = NewActivePos;

    fi::Transform* self = transform();
    // Centres the slot on its parent in x and z and keeps its own height.
    self->SetLocalPosition(fi::Vector3(0, self->localPosition().y, 0));
    TurnTowardsActivePos();
    // The slots that start at a stop stand on it, facing along the lane that brought them there.
    if (ActivePos == Pos_5 || ActivePos == Pos_6) {
        // The direction has to come from two different points, so the slot is put on the lane's
        // end, turned towards the stop, and only then moved onto it. Pos_1 leads to Pos_5 and
        // Pos_3 to Pos_6.
        fi::Transform* laneEnd = ActivePos == Pos_5 ? Pos_1 : Pos_3;
        self->SetPosition(laneEnd->position());
        self->LookAt(ActivePos->position());
        self->SetPosition(ActivePos->position());
    }

    PogruzkaFactory = New_PogruzkaFactory;
    RazgruzkaFactory = New_RazgruzkaFactory;
    CityProdazja = New_CityProdazja;
    // UnloadingStopStep tests this flag before it looks at the city, so it may be set only when
    // there is a factory to deliver to.
    if (RazgruzkaFactory) TransporterResa = true;
    MyShip = this;
    if (ObuchGameObject && ObuchGameObject->activeInHierarchy()) Speed = kTutorialSpeed;
    SyncEntry();
}

void LineMoverObject::ShipCreating() {
    fi::GameObject* cargo = CargoModel();
    fi::Transform* cargoTransform = cargo ? cargo->transform() : nullptr;
    fi::Transform* markers = CargoLayout::StockMarkerGroupOf(cargoTransform);
    // Emptied first, so markers of an earlier cargo model are not kept beside the new ones.
    Stock_Box.clear();
    if (markers) {
        for (fi::Transform* m : markers->children()) {
            Stock_Box.push_back(m->gameObject());
            m->gameObject()->SetActive(false);
        }
    } else {
        fi::Log::Warning("Carrier " + gameObject()->name + ": cargo model " + (cargo ? cargo->name : "(none)") +
                         " has no stock marker group (child 0, child 1, child 0); it carries nothing");
    }
    fi::Transform* effect = CargoLayout::MoneyEffectOf(cargoTransform);
    MoneyParticle = effect ? effect->gameObject()->GetComponent<fi::ParticleSystem>() : nullptr;
}

// With three markers, successive calls show markers 0, 1 and 2 and leave the index at 1, 2 and 2.
// After two units the index is 2 while marker 2 is still hidden, so unloading spends its first
// turn without a delivery.
void LineMoverObject::ValuePlus() {
    const int32_t count = static_cast<int32_t>(Stock_Box.size());
    if (StockPogruzkaCount < 0 || StockPogruzkaCount >= count) return;
    Stock_Box[static_cast<size_t>(StockPogruzkaCount)]->SetActive(true);
    // The index stops on the last marker: a carrier is full when its last marker is shown.
    if (StockPogruzkaCount + 1 < count) StockPogruzkaCount += 1;
}

void LineMoverObject::ObuchVoid_Start() { SetSpeed(kTutorialSpeed); }
void LineMoverObject::ObuchVoid_End() { SetSpeed(kNormalSpeed); }

void LineMoverObject::SetSpeed(float speed) {
    Speed = speed;
    SyncEntry();
}

// The slot joins the scene's carriers when it first runs; from then on the system moves it.
void LineMoverObject::Start() {
    system_ = &scene()->System<CarrierSystem>();
    system_->Add(this);
    // Has to follow Add, since SyncEntry does nothing while slot_ is negative.
    SyncEntry();
}

void LineMoverObject::OnEnable() { SyncEntry(); }

void LineMoverObject::OnDisable() {
    if (slot_ >= 0) system_->entry(slot_).running = false;
}

// Only stops the entry; the destructor removes it.
void LineMoverObject::OnDestroy() { OnDisable(); }

LineMoverObject::~LineMoverObject() {
    // A slot that never started has no system_ and nothing to remove.
    if (system_ && slot_ >= 0) system_->Remove(this);
}

CarrierSystem::Entry* LineMoverObject::SlotEntry() { return slot_ >= 0 ? &system_->entry(slot_) : nullptr; }
const CarrierSystem::Entry* LineMoverObject::SlotEntry() const {
    return slot_ >= 0 ? &system_->entry(slot_) : nullptr;
}

float LineMoverObject::stopSteps() const { return slot_ >= 0 ? SlotEntry()->stopSteps : ZaderjkaReal; }
// Writes to one home only: once the slot has an entry, ZaderjkaReal is stale until TakeBackState
// refreshes it.
void LineMoverObject::SetStopSteps(float steps) {
    if (CarrierSystem::Entry* e = SlotEntry()) e->stopSteps = steps;
    else ZaderjkaReal = steps;
}
float LineMoverObject::turnStep() const { return slot_ >= 0 ? SlotEntry()->turnStep : Zaderjka_Mejdu_Real; }
void LineMoverObject::SetTurnStep(float step) {
    if (CarrierSystem::Entry* e = SlotEntry()) e->turnStep = step;
    else Zaderjka_Mejdu_Real = step;
}
// The stop's lengths, written by name at any time, reach a started slot's entry at once.
void LineMoverObject::SetStopLength(float steps) {
    // The field is written as well as the entry because AimEntry copies the field over the entry
    // at the next waypoint and would otherwise undo the change.
    ZaderjkaNaPogruzku = steps;
    if (CarrierSystem::Entry* e = SlotEntry()) e->stopLength = steps;
}
void LineMoverObject::SetTurnLength(float steps) {
    Zaderjka_Mejdu = steps;
    if (CarrierSystem::Entry* e = SlotEntry()) e->turnLength = steps;
}
bool LineMoverObject::loadingUnits() const { return slot_ >= 0 ? SlotEntry()->loading : PogruzkaBool; }
void LineMoverObject::SetLoadingUnits(bool loading) {
    if (CarrierSystem::Entry* e = SlotEntry()) e->loading = loading;
    else PogruzkaBool = loading;
}

// Carries over just the three values that change during a stop; speed, lengths and target are
// filled in by AimEntry.
void LineMoverObject::HandOverState(CarrierSystem::Entry& e) const {
    e.stopSteps = ZaderjkaReal;
    e.turnStep = Zaderjka_Mejdu_Real;
    e.loading = PogruzkaBool;
}

void LineMoverObject::TakeBackState(const CarrierSystem::Entry& e) {
    ZaderjkaReal = e.stopSteps;
    Zaderjka_Mejdu_Real = e.turnStep;
    PogruzkaBool = e.loading;
}

void LineMoverObject::SyncEntry() {
    if (slot_ < 0) return;
    // Aimed before running is set, so the entry never starts with an old target.
    AimEntry();
    // The template's own slots are never laid out and stand still.
    system_->entry(slot_).running = ActivePos != nullptr && isActiveAndEnabled();
}

void LineMoverObject::AimEntry() {
    if (slot_ < 0) return;
    CarrierSystem::Entry& e = system_->entry(slot_);
    CarrierSystem::SetSpeed(e, Speed);
    e.stopLength = ZaderjkaNaPogruzku;
    e.turnLength = Zaderjka_Mejdu;
    // The same order ArrivedStep asks in.
    e.stop = ActivePos == Pos_5 ? CarrierSystem::Stop::Loading
             : ActivePos == Pos_6 ? CarrierSystem::Stop::Unloading
                                  : CarrierSystem::Stop::None;
    // Takes the position as it is now; a waypoint moved later is noticed at the next aiming.
    if (ActivePos) e.target = ActivePos->position();
}

// Pos_1 and Pos_3 are the waypoints before the stops, so the counters are cleared there and each
// stop begins at step 0.
void LineMoverObject::ArrivedStep() {
    if (ActivePos == Pos_5) {
        LoadingStopStep(HasCargoModel());
    } else if (ActivePos == Pos_6) {
        UnloadingStopStep(HasCargoModel());
    } else if (ActivePos == Pos_1) {
        HeadFor(Pos_5);
        SetStopSteps(0);
        SetTurnStep(0);
    } else if (ActivePos == Pos_2) {
        HeadFor(Pos_3);
    } else if (ActivePos == Pos_3) {
        HeadFor(Pos_6);
        SetStopSteps(0);
        SetTurnStep(0);
    } else if (ActivePos == Pos_4) {
        HeadFor(Pos_1);
    }
}

// The counters are read and written through their accessors at each use: a factory called here could
// in principle add slots and move the entries.
void LineMoverObject::LoadingStopStep(bool hasCargo) {
    // Loading is opened only on the first step of a stop. A cargo model that appears later in the
    // stop waits for the next visit.
    if (stopSteps() == 0 && hasCargo && PogruzkaFactory) {
        PogruzkaFactory->PogruzkaStartVoid();
        SetLoadingUnits(true);
    }
    SetStopSteps(stopSteps() + 1);
    // The step that reaches the length departs without loading. With lengths 60 and 5, turns fall
    // on steps 1, 6, 11 and so on up to 56, twelve in all, and step 60 leaves.
    if (stopSteps() >= ZaderjkaNaPogruzku) {
        HeadFor(Pos_2);
        // The flag pairs each PogruzkaStartVoid with one PogruzkaEndVoid, so a stop that never
        // opened loading does not close it.
        if (hasCargo && loadingUnits()) {
            PogruzkaFactory->PogruzkaEndVoid();
            SetLoadingUnits(false);
        }
        return;
    }
    if (!loadingUnits()) return;
    if (turnStep() == 0 && !IsFull()) PogruzkaFactory->ShipLoadingVoid(MyShip);
    AdvanceTurnCounter();
}

void LineMoverObject::UnloadingStopStep(bool hasCargo) {
    SetStopSteps(stopSteps() + 1);
    if (stopSteps() >= ZaderjkaNaPogruzku) {
        HeadFor(Pos_4);
        // Back to the first marker, where ValuePlus begins the next load.
        StockPogruzkaCount = 0;
        return;
    }
    if (!hasCargo) return;
    // Markers are emptied from the last filled towards 0, one per turn. Index 2 gives 2, 1, 0 and
    // then -1, which means done and makes the remaining turns idle.
    if (turnStep() == 0 && StockPogruzkaCount >= 0) {
        fi::GameObject* cargo = CargoModel();
        const bool inList = StockPogruzkaCount < static_cast<int32_t>(Stock_Box.size());
        fi::GameObject* marker = inList ? Stock_Box[static_cast<size_t>(StockPogruzkaCount)] : nullptr;
        // Only a shown marker stands for a unit; a hidden one uses up the turn without a delivery.
        if (marker && marker->activeSelf()) {
            if (TransporterResa) {
                RazgruzkaFactory->DostavkaResoursaVoid(cargo);
            } else if (CityProdazja) {
                CityProdazja->DostavkaResursaVoid(cargo);
                // Starts the effect once per unloading, not once per unit; the flag is cleared
                // after marker 0.
                if (!MoneyParticleBool) {
                    if (MoneyParticle) MoneyParticle->Play();
                    MoneyParticleBool = true;
                }
            }
        }
        if (marker) marker->SetActive(false);
        // Read before the decrement, which would turn index 0 into -1.
        const bool wasLast = StockPogruzkaCount == 0;
        StockPogruzkaCount -= 1;
        if (wasLast) {
            MoneyParticleBool = false;
            if (MoneyParticle) MoneyParticle->Stop();
        }
    }
    AdvanceTurnCounter();
}

void LineMoverObject::AdvanceTurnCounter() {
    float step = turnStep() + 1;
    // A length of 5 counts 0, 1, 2, 3, 4 and returns to 0. The test is for equality, so the length
    // must be a whole number of at least 1.
    if (step == Zaderjka_Mejdu) step = 0;
    SetTurnStep(step);
}

fi::GameObject* LineMoverObject::CargoModel() const {
    fi::Transform* cargo = RouteLayout::CargoModelOf(transform());
    return cargo ? cargo->gameObject() : nullptr;
}

bool LineMoverObject::HasCargoModel() const { return RouteLayout::HoldsCargoModel(transform()); }

// Looking at the last marker is enough because ValuePlus shows them in order.
bool LineMoverObject::IsFull() const {
    // A carrier with no stock markers can take nothing, so it counts as full.
    return Stock_Box.empty() || Stock_Box.back()->activeSelf();
}

// The target must not be null, as the turn reads its position.
void LineMoverObject::HeadFor(fi::Transform* target) {
    ActivePos = target;
    // Whether the slot runs is kept by its switching on and off; a next waypoint changes nothing there.
    AimEntry();
    TurnTowardsActivePos();
}

void LineMoverObject::TurnTowardsActivePos() {
    fi::Transform* self = transform();
    // LookAt may tilt the slot when the waypoint lies higher or lower; the next step drops that
    // tilt and keeps the carrier level with its parent.
    self->LookAt(ActivePos->position());
    // Only the turn about y is kept: the same as setting the Euler angles (0, y, 0), bit for bit.
    self->SetLocalRotation(fi::Quaternion::Yaw(self->localRotation().eulerY()));
}
