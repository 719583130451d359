/*
 * Hands control back to the player once an animation has played and switches scene objects on or
 * off, skipping a reference that is not set.
 */
#include "game/ui/Deativer.h"

#include "game/input/PlayerController.h"

FI_DEFINE_TYPE(Deativer)

void Deativer::Reflect(fi::TypeBuilder<Deativer>& t) {
    t.field("PC", &Deativer::PC)
        .field("UI_Blocker", &Deativer::UI_Blocker)
        .field("MyAnimator", &Deativer::MyAnimator)
        .field("BuyFabric", &Deativer::BuyFabric)
        .op("Disable", &Deativer::Disable)
        .op("AnimatorDisabled", &Deativer::AnimatorDisabled)
        .op("BuyFabricActive", &Deativer::BuyFabricActive);
}

void Deativer::Disable() { gameObject()->SetActive(false); }

// The only way back from the tutorial's last stage, which switched input off behind the camera animation.
void Deativer::AnimatorDisabled() {
    if (PC) {
        // Two separate switches: the flag is cleared and the component enabled, since either one
        // left alone would keep part of the input off.
        PC->SizeBlocker = false;
        PC->SetEnabled(true);
    }
    if (UI_Blocker) UI_Blocker->SetActive(false);
    if (MyAnimator) MyAnimator->SetEnabled(false);
}

void Deativer::BuyFabricActive() {
    if (BuyFabric) BuyFabric->SetActive(true);
}
