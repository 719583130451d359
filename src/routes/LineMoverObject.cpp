/*
 * Publishes a mover's members to the type builder and switches its Speed between two fixed values.
 * Reflect sorts the members into three groups: field(), state() and op(), the last taking methods
 * instead of data. ObuchVoid_Start and ObuchVoid_End are among those named operations, and both
 * write the same Speed member that Reflect registers as state.
 */
#include "routes/LineMoverObject.h"

#include "cities/CityController.h"
#include "production/FactorySC.h"

FI_DEFINE_TYPE(LineMoverObject)

void LineMoverObject::Reflect(fi::TypeBuilder<LineMoverObject>& t) {
    // The choice between field() and state() is made member by member: the positions, ActivePos
    // and MyShip are fields, while Speed, the delays and the factory references are state. A new
    // member needs the same decision.
    t.field("Pos_1", &LineMoverObject::Pos_1)
        .field("Pos_2", &LineMoverObject::Pos_2)
        .field("Pos_3", &LineMoverObject::Pos_3)
        .field("Pos_4", &LineMoverObject::Pos_4)
        .field("Pos_5", &LineMoverObject::Pos_5)
        .field("Pos_6", &LineMoverObject::Pos_6)
        .field("ActivePos", &LineMoverObject::ActivePos)
        .state("Speed", &LineMoverObject::Speed)
        .state("ZaderjkaNaPogruzku", &LineMoverObject::ZaderjkaNaPogruzku)
        .state("ZaderjkaReal", &LineMoverObject::ZaderjkaReal)
        .state("Zaderjka_Mejdu", &LineMoverObject::Zaderjka_Mejdu)
        .state("Zaderjka_Mejdu_Real", &LineMoverObject::Zaderjka_Mejdu_Real)
        .state("PogruzkaFactory", &LineMoverObject::PogruzkaFactory)
        .state("RazgruzkaFactory", &LineMoverObject::RazgruzkaFactory)
        .state("CityProdazja", &LineMoverObject::CityProdazja)
        .field("MyShip", &LineMoverObject::MyShip)
        .state("TransporterResa", &LineMoverObject::TransporterResa)
        .field("Stock_Box", &LineMoverObject::Stock_Box)
        .field("StockPogruzkaCount", &LineMoverObject::StockPogruzkaCount)
        .field("ObuchGameObject", &LineMoverObject::ObuchGameObject)
        .state("MoneyParticle", &LineMoverObject::MoneyParticle)
        .state("PogruzkaBool", &LineMoverObject::PogruzkaBool)
        .state("MoneyParticleBool", &LineMoverObject::MoneyParticleBool)
        .op("ShipCreating", &LineMoverObject::ShipCreating)
        .op("ValuePlus", &LineMoverObject::ValuePlus)
        .op("ObuchVoid_Start", &LineMoverObject::ObuchVoid_Start)
        .op("ObuchVoid_End", &LineMoverObject::ObuchVoid_End);
}

void LineMoverObject::CreativePosition(fi::Transform*, fi::Transform*, fi::Transform*, fi::Transform*, fi::Transform*,
                                       fi::Transform*, fi::Transform*, FactorySC*, FactorySC*, CityController*) {}
void LineMoverObject::ShipCreating() {}
void LineMoverObject::ValuePlus() {}
// Raises Speed to 0.6, three times the value ObuchVoid_End sets; the earlier value is not kept
// anywhere.
void LineMoverObject::ObuchVoid_Start() { Speed = 0.6f; }
void LineMoverObject::ObuchVoid_End() { Speed = 0.2f; }
void LineMoverObject::FixedUpdate() {}
fi::GameObject* LineMoverObject::CargoModel() const { return nullptr; }
bool LineMoverObject::IsFull() const { return false; }
void LineMoverObject::HeadFor(fi::Transform*) {}
void LineMoverObject::TurnTowardsActivePos() {}
void LineMoverObject::LoadingStopStep(bool) {}
void LineMoverObject::UnloadingStopStep(fi::GameObject*) {}
void LineMoverObject::AdvanceTurnCounter() {}
