#pragma once
// Handlers that the scene's animations call at their key frames.
#include "platform/core/Engine.h"

class PlayerController;

class Deativer : public fi::Behaviour {
    FI_TYPE(Deativer)
public:
    PlayerController* PC = nullptr;
    fi::GameObject* UI_Blocker = nullptr;
    fi::Animator* MyAnimator = nullptr;
    fi::GameObject* BuyFabric = nullptr;

    /// Deactivates this handler's own object.
    void Disable();
    /// Gives touch input and pinch zoom back after the tutorial's closing camera animation.
    void AnimatorDisabled();
    /// Shows the factory-buying interface again.
    void BuyFabricActive();
};
