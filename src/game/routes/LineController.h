#pragma once
// Lays out a freshly built route once: six waypoints fixed at the two buildings, the four segment
// holders at the loop's midpoints, and the four carrier slots given their starting targets.
#include "platform/core/Engine.h"

class FactorySC;
class CityController;

class LineController : public fi::Behaviour {
    FI_TYPE(LineController)
public:
    /// Lays the route out between the loading building root and the unloading building root.
    void CreativeNewLine(fi::Transform* _Transform_1, fi::Transform* _Transform_2);

private:
    fi::Transform* Pos_1 = nullptr;
    fi::Transform* Pos_2 = nullptr;
    fi::Transform* Pos_3 = nullptr;
    fi::Transform* Pos_4 = nullptr;
    fi::Transform* Pos_5 = nullptr;
    fi::Transform* Pos_6 = nullptr;
    fi::Transform* Transform_1 = nullptr;
    fi::Transform* Transform_2 = nullptr;
    fi::Transform* Transform_3 = nullptr;
    fi::Transform* Transform_4 = nullptr;
    fi::Transform* Otrezok_1 = nullptr;
    fi::Transform* Otrezok_2 = nullptr;
    fi::Transform* Otrezok_3 = nullptr;
    fi::Transform* Otrezok_4 = nullptr;
    FactorySC* PogruzkaFactory = nullptr;
    FactorySC* RazgruzkaFactory = nullptr;
    CityController* CityProdazja = nullptr;
};
