/*
 * Defines the LineController type and publishes its members to the type builder by name. Reflect
 * chains one call per member, and each call pairs a text key with a member pointer, so the two
 * have to be kept in step when a member is renamed.
 */
#include "routes/LineController.h"

#include "cities/CityController.h"
#include "production/FactorySC.h"

FI_DEFINE_TYPE(LineController)

void LineController::Reflect(fi::TypeBuilder<LineController>& t) {
    // All seventeen members go in through state(): six positions, four transforms, four Otrezok
    // entries and three references.
    t.state("Pos_1", &LineController::Pos_1)
        .state("Pos_2", &LineController::Pos_2)
        .state("Pos_3", &LineController::Pos_3)
        .state("Pos_4", &LineController::Pos_4)
        .state("Pos_5", &LineController::Pos_5)
        .state("Pos_6", &LineController::Pos_6)
        .state("Transform_1", &LineController::Transform_1)
        .state("Transform_2", &LineController::Transform_2)
        .state("Transform_3", &LineController::Transform_3)
        .state("Transform_4", &LineController::Transform_4)
        .state("Otrezok_1", &LineController::Otrezok_1)
        .state("Otrezok_2", &LineController::Otrezok_2)
        .state("Otrezok_3", &LineController::Otrezok_3)
        .state("Otrezok_4", &LineController::Otrezok_4)
        .state("PogruzkaFactory", &LineController::PogruzkaFactory)
        .state("RazgruzkaFactory", &LineController::RazgruzkaFactory)
        .state("CityProdazja", &LineController::CityProdazja);
}

void LineController::CreativeNewLine(fi::Transform*, fi::Transform*) {}
