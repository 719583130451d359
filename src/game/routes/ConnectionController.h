#pragma once
// The route endpoint of one building (factory or city): draws the drag line while the player drags
// from the building, decides whether a route to the partner under the finger is allowed, builds the
// route object, and keeps and restores the building's partner list in the preferences store.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "game/routes/RouteVerdict.h"

class GameController;
class PlayerController;

class ConnectionController : public fi::Behaviour {
    FI_TYPE(ConnectionController)
public:
    GameController* GC = nullptr;
    // Partners of this building, one per route, in the order the routes were added; never shrinks.
    std::vector<fi::Transform*> ConnectBox;
    // The drag line; its object is also the template every route object of this building is cloned from.
    fi::LineRenderer* Liner = nullptr;
    fi::GameObject* GreenBlock = nullptr;
    // Supplies the connect effect template; replaced by the caller on every drag event.
    PlayerController* PC = nullptr;
    fi::GameObject* Obuchenie_Gameobject = nullptr;

    /// One drag event of a pointer that went down on this building.
    void DragFinderVoid(const fi::Ray& ray, fi::RaycastHit& hit, PlayerController* PCSC);
    /// The pointer of the drag was lifted: offer the selected partner to the connection rules.
    void UpFinderVoid();
    /// A second pointer went down: drop the drawing without making a route.
    void ResetVoid();

    /// Records `NewConnect` (a building root) as a partner at both ends and saves it.
    void DobavleniueLiniiVMassiv(fi::Transform* NewConnect);
    /// First restore pass: reads the saved partner count (and, so that the second pass of an earlier
    /// building cannot overwrite them, the saved partner names).
    void PreLoading();
    /// Second restore pass: rebuilds the saved routes through the ordinary acceptance.
    void PostLoading();

    /// What lifting the finger on `partner` (a building root) would give: the same rules, in the same
    /// order, as the acceptance itself, without building anything.
    RouteVerdict JudgeRoute(const fi::Transform* partner) const;

    int32_t connectCount() const { return ConnectCount; }
    fi::Transform* selectedPartner() const { return SelectConnectTransform; }

private:
    void ConnectDrawingVoid(const fi::Ray& ray, fi::RaycastHit& hit);
    void ConnectDrawingOverVoid();
    void ConnectVoid();
    void SuccessConnect();
    // Steps shared by the ordinary and the reverse route: clone, name, lay out, hand over, record, effects.
    fi::GameObject* BuildRoute(fi::Transform* loading, fi::Transform* unloading, const std::string& routeName);
    bool TutorialRunning() const;
    bool NameTestHolds() const;

    int32_t ConnectCount = 0;
    fi::Transform* SelectConnectTransform = nullptr;
    int32_t NewConnectCount = 0;
    fi::Vector3 Liner_Pos_1;
    fi::Vector3 Liner_Pos_2;
    // Partner names as saved before this start, read in the first pass; the second pass works from
    // these because re-adding routes rewrites the keys of both ends from index 0.
    std::vector<std::string> savedPartnerNames_;
};
