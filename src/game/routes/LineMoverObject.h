#pragma once
// One carrier slot of a route: runs the route loop in fixed steps, stops 60 steps at each end and,
// once it holds a cargo model, loads units at the loading factory and delivers them at the other end.
// Its moving is done for all slots at once by the scene's CarrierSystem, which keeps the slot's world
// position, waypoint, speed and stop counters in its packed array; the slot takes its decisions at a
// waypoint and at the turns of a stop.
#include <vector>

#include "game/routes/CarrierSystem.h"
#include "platform/core/Engine.h"

class FactorySC;
class CityController;

class LineMoverObject : public fi::Behaviour {
    FI_TYPE(LineMoverObject)
public:
    fi::Transform* Pos_1 = nullptr;
    fi::Transform* Pos_2 = nullptr;
    fi::Transform* Pos_3 = nullptr;
    fi::Transform* Pos_4 = nullptr;
    fi::Transform* Pos_5 = nullptr;  // loading point
    fi::Transform* Pos_6 = nullptr;  // unloading point
    fi::Transform* ActivePos = nullptr;
    LineMoverObject* MyShip = nullptr;
    std::vector<fi::GameObject*> Stock_Box;
    int32_t StockPogruzkaCount = 0;
    fi::GameObject* ObuchGameObject = nullptr;

    /// Stores the route, places and orients the slot (called once by the route layout).
    void CreativePosition(fi::Transform* pos1, fi::Transform* pos2, fi::Transform* pos3, fi::Transform* pos4,
                          fi::Transform* NewActivePos, fi::Transform* pos5, fi::Transform* pos6,
                          FactorySC* New_PogruzkaFactory, FactorySC* New_RazgruzkaFactory,
                          CityController* New_CityProdazja);
    /// Takes up the cargo model the loading factory just put into this slot.
    void ShipCreating();
    /// Shows one more stock marker (one unit handed over by the loading factory).
    void ValuePlus();
    void ObuchVoid_Start();
    void ObuchVoid_End();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~LineMoverObject() override;

    /// One fixed step at the waypoint it has reached (called by the CarrierSystem).
    void ArrivedStep();

    float speed() const { return Speed; }
    // How long a stop lasts and how long each turn within it (ZaderjkaNaPogruzku, Zaderjka_Mejdu).
    float stopLength() const { return ZaderjkaNaPogruzku; }
    void SetStopLength(float steps);
    float turnLength() const { return Zaderjka_Mejdu; }
    void SetTurnLength(float steps);

    // The stop counters: in the slot's entry once it has started, here before that.
    float stopSteps() const;  // ZaderjkaReal
    void SetStopSteps(float steps);
    float turnStep() const;  // Zaderjka_Mejdu_Real
    void SetTurnStep(float step);
    bool loadingUnits() const;  // PogruzkaBool
    void SetLoadingUnits(bool loading);

private:
    friend class CarrierSystem;
    // Moves the counters kept here into the slot's new entry, and back when the entry is dropped.
    void HandOverState(CarrierSystem::Entry& e) const;
    void TakeBackState(const CarrierSystem::Entry& e);
    // Tells the slot's entry what moving needs: whether it moves, towards what, how fast.
    void SyncEntry();
    // The same without asking whether the slot is switched on: its waypoint, stop and speed.
    void AimEntry();
    void SetSpeed(float speed);
    // The slot's only child is its cargo model, once the loading factory has given it one.
    fi::GameObject* CargoModel() const;
    // Whether it holds one, read from the slot's own transform: most steps at a stop only count, and
    // need not reach the cargo model itself.
    bool HasCargoModel() const;
    bool IsFull() const;
    void HeadFor(fi::Transform* target);
    void TurnTowardsActivePos();
    void LoadingStopStep(bool hasCargo);
    void UnloadingStopStep(bool hasCargo);
    CarrierSystem::Entry* SlotEntry();
    const CarrierSystem::Entry* SlotEntry() const;
    void AdvanceTurnCounter();

    float Speed = 0.2f;
    float ZaderjkaNaPogruzku = 60;
    float ZaderjkaReal = 0;  // until started; then the entry's stopSteps
    float Zaderjka_Mejdu = 5;
    float Zaderjka_Mejdu_Real = 0;  // until started; then the entry's turnStep
    FactorySC* PogruzkaFactory = nullptr;
    FactorySC* RazgruzkaFactory = nullptr;
    CityController* CityProdazja = nullptr;
    bool TransporterResa = false;
    fi::ParticleSystem* MoneyParticle = nullptr;
    bool PogruzkaBool = false;  // until started; then the entry's loading
    bool MoneyParticleBool = false;
    // The slot's entry in the scene's CarrierSystem once started (-1 before).
    CarrierSystem* system_ = nullptr;
    int slot_ = -1;
};
