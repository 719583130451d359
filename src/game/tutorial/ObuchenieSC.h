#pragma once
// The nine-stage tutorial. Each stage shows and hides hint objects and locks or unlocks parts of the
// interaction; the operations that carry out the expected actions call the stages. The tutorial is
// running exactly while this behaviour's object is active.
#include <vector>

#include "platform/core/Engine.h"

class GameController;
class PlayerController;
class LineMoverObject;

class ObuchenieSC : public fi::Behaviour {
    FI_TYPE(ObuchenieSC)
public:
    GameController* GC = nullptr;
    fi::SphereCollider* Green_Fabric_Buy_Collider = nullptr;
    fi::SphereCollider* Red_Fabric_Buy_Collider = nullptr;
    fi::GameObject* Stage_1_Object = nullptr;
    PlayerController* PC = nullptr;
    fi::GameObject* Stage_3_Object = nullptr;
    fi::GameObject* UpgradeBlock = nullptr;
    fi::GameObject* Stage_4_Object = nullptr;
    fi::GameObject* Stage_5_Object = nullptr;
    fi::GameObject* Stage_6_Object = nullptr;
    fi::GameObject* Stage_7_Object = nullptr;
    // Optional hint of the step between stages 7 and 8, while the selected plot waits for its second
    // tap: stage 7 hides the hint that led to the plot, and without this one nothing says to buy it.
    fi::GameObject* Stage_7_Buy_Object = nullptr;
    fi::GameObject* GreenBlock_Object = nullptr;
    fi::GameObject* KorabliBoost = nullptr;
    // The four carriers of the first tutorial route; filled by stage 2, used by stage 3.
    std::vector<LineMoverObject*> KorabliBox = std::vector<LineMoverObject*>(4, nullptr);
    fi::GameObject* CamSizer = nullptr;
    fi::Animator* CameraAnimator = nullptr;
    fi::GameObject* UI_Blocker = nullptr;
    fi::GameObject* BuyFabric = nullptr;

    // The gift of the last stage.
    static constexpr int32_t kCompletionGift = 356;

    void Start() override;

    void Stage_1();
    void Stage_2(fi::GameObject* route);
    void Stage_3();
    void Stage_4();
    void Stage_5();
    void Stage_6();
    void Stage_7();
    void Stage_8();
    void Stage_9();

private:
    void StepSound();
};
