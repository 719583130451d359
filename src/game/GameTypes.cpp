#include "game/GameTypes.h"

#include "game/GameController.h"
#include "production/FactorySC.h"
#include "routes/ConnectionController.h"
#include "routes/LineController.h"
#include "routes/LineMoverObject.h"
#include "routes/ShipController.h"
#include "routes/ShipPokazateli.h"
#include "cities/CityController.h"
#include "cities/BuyFabricSc.h"
#include "input/PlayerController.h"
#include "input/CamSizer.h"
#include "ui/UIController.h"
#include "ui/Deativer.h"
#include "tutorial/ObuchenieSC.h"
#include "monetisation/AdsManager.h"
#include "util/DestroyerScript.h"
#include "util/RotateSc.h"
#include "util/TestLineSc.h"
#include "util/TestLineMooverSC.h"
#include "util/TestSC.h"
#include "util/TestLinerSC.h"

void RegisterGameTypes() {
    fi::RegisterEngineTypes();
    fi::TypeOf<GameController>();
    fi::TypeOf<FactorySC>();
    fi::TypeOf<ConnectionController>();
    fi::TypeOf<LineController>();
    fi::TypeOf<LineMoverObject>();
    fi::TypeOf<ShipController>();
    fi::TypeOf<ShipPokazateli>();
    fi::TypeOf<CityController>();
    fi::TypeOf<BuyFabricSc>();
    fi::TypeOf<PlayerController>();
    fi::TypeOf<CamSizer>();
    fi::TypeOf<UIController>();
    fi::TypeOf<Deativer>();
    fi::TypeOf<ObuchenieSC>();
    fi::TypeOf<AdsManager>();
    fi::TypeOf<DestroyerScript>();
    fi::TypeOf<RotateSc>();
    fi::TypeOf<TestLineSc>();
    fi::TypeOf<TestLineMooverSC>();
    fi::TypeOf<TestSC>();
    fi::TypeOf<TestLinerSC>();
}
