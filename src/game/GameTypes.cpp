/*
 * Goes through the game's behaviour classes and calls fi::TypeOf for each one, after the engine's
 * own types. The results are dropped: the calls are made for their effect, which is that scene
 * loading and the bindings can find the types by name. The list is written out by hand, so a new
 * behaviour takes both an include and a line in the list.
 */
#include "game/GameTypes.h"

#include "game/flow/GameController.h"
#include "game/production/FactorySC.h"
#include "game/routes/ConnectionController.h"
#include "game/routes/LineController.h"
#include "game/routes/LineMoverObject.h"
#include "game/routes/ShipController.h"
#include "game/routes/ShipPokazateli.h"
#include "game/routes/RouteDragHint.h"
#include "game/goods/GoodsMark.h"
#include "game/cities/CityController.h"
#include "game/cities/BuyFabricSc.h"
#include "game/input/PlayerController.h"
#include "game/input/CamSizer.h"
#include "game/input/LandBounds.h"
#include "game/stats/GameStatistics.h"
#include "game/ui/StatisticsPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/Deativer.h"
#include "game/tutorial/ObuchenieSC.h"
#include "game/monetisation/AdsManager.h"
#include "game/util/DestroyerScript.h"
#include "game/util/RotateSc.h"
#include "game/production/FactorySmoke.h"
#include "game/util/TestLineSc.h"
#include "game/util/TestLineMooverSC.h"
#include "game/util/TestSC.h"
#include "game/util/TestLinerSC.h"

void RegisterGameTypes() {
    // The engine's types go in before the game behaviours that are built on them.
    fi::RegisterEngineTypes();
    fi::TypeOf<GameController>();
    fi::TypeOf<FactorySC>();
    fi::TypeOf<ConnectionController>();
    fi::TypeOf<LineController>();
    fi::TypeOf<LineMoverObject>();
    fi::TypeOf<ShipController>();
    fi::TypeOf<ShipPokazateli>();
    fi::TypeOf<RouteDragHint>();
    fi::TypeOf<GoodsMark>();
    fi::TypeOf<CityController>();
    fi::TypeOf<BuyFabricSc>();
    fi::TypeOf<PlayerController>();
    fi::TypeOf<CamSizer>();
    fi::TypeOf<LandBounds>();
    fi::TypeOf<GameStatistics>();
    fi::TypeOf<StatisticsPanel>();
    fi::TypeOf<UIController>();
    fi::TypeOf<Deativer>();
    fi::TypeOf<ObuchenieSC>();
    fi::TypeOf<AdsManager>();
    fi::TypeOf<DestroyerScript>();
    fi::TypeOf<RotateSc>();
    fi::TypeOf<FactorySmoke>();
    fi::TypeOf<TestLineSc>();
    fi::TypeOf<TestLineMooverSC>();
    fi::TypeOf<TestSC>();
    fi::TypeOf<TestLinerSC>();
}
