/*
 * Passes seven scene values to a dock ship once, when Start runs: it finds the ShipController on
 * its own object or above it and overwrites that ship's distances. Values changed here afterwards
 * do not reach the ship.
 */
#include "game/routes/ShipPokazateli.h"

#include "platform/core/Log.h"
#include "game/routes/ShipController.h"

FI_DEFINE_TYPE(ShipPokazateli)

void ShipPokazateli::Reflect(fi::TypeBuilder<ShipPokazateli>& t) {
    t.field("DistanceWaiting", &ShipPokazateli::DistanceWaiting)
        .field("DistaceComming", &ShipPokazateli::DistaceComming)
        .field("DistaceStop", &ShipPokazateli::DistaceStop)
        .field("CityDistaceComming", &ShipPokazateli::CityDistaceComming)
        .field("CityDistaceStop", &ShipPokazateli::CityDistaceStop)
        .field("FactoryDistaceComming", &ShipPokazateli::FactoryDistaceComming)
        .field("FactoryDistaceStop", &ShipPokazateli::FactoryDistaceStop);
}

void ShipPokazateli::Start() {
    ShipController* ship = gameObject()->GetComponentInParent<ShipController>();
    if (!ship) {
        fi::Log::Warning("ShipPokazateli on " + gameObject()->name + ": no ShipController on it or above it");
        return;
    }
    // These are the same fields that OtpravkaPokazateley sets, so whichever of the two runs last
    // decides the distances.
    ship->DistanceWaiting = DistanceWaiting;
    ship->DistaceComming = DistaceComming;
    ship->DistaceStop = DistaceStop;
    ship->CityDistaceComming = CityDistaceComming;
    ship->CityDistaceStop = CityDistaceStop;
    ship->FactoryDistaceComming = FactoryDistaceComming;
    ship->FactoryDistaceStop = FactoryDistaceStop;
}
