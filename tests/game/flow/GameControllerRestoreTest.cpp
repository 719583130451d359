#include <gtest/gtest.h>

#include "GameFlowScene.h"
#include "game/production/FactorySC.h"

namespace fi::testing {
namespace {

// The controller drives every saved object's own restore from its lists during its start-up, ahead of
// those objects' own starts.
TEST(GameControllerRestoreTest, SellersAndFactoriesRestoreFromTheStoreBeforeTheirOwnStart) {
    GameFlowScene s;
    // A factory created ahead of the controller, behind a plot seller that was bought.
    fi::GameObject* factoryObject = s.scene.CreateObject("Factory_Blue_1");
    FactorySC* factory = factoryObject->AddComponent<FactorySC>();
    factoryObject->SetActive(false);
    BuyFabricSc* seller = s.scene.CreateObject("BuyFabric_Blue_1")->AddComponent<BuyFabricSc>();
    seller->Open = factoryObject;
    fi::GameObject* untouchedSellerObject = s.scene.CreateObject("BuyFabric_Green_2");
    BuyFabricSc* untouchedSeller = untouchedSellerObject->AddComponent<BuyFabricSc>();
    s.gc->BuyFabric_Box = {seller, untouchedSeller};
    s.gc->Fabric_Box = {factory};

    s.store.SetInt("BuyBuyFabric_Blue_1", 1);
    s.store.SetInt("SpeedLvlFactory_Blue_1", 4);
    s.StartAsReturningPlayer();

    EXPECT_FALSE(seller->gameObject()->activeSelf());
    EXPECT_TRUE(factoryObject->activeSelf());
    EXPECT_TRUE(untouchedSellerObject->activeSelf());
    EXPECT_EQ(untouchedSeller->MySC, untouchedSeller);
    EXPECT_EQ(factory->Speed_Lvl, 4);
    EXPECT_TRUE(factory->Zero_Res);
    s.Frames(1);  // the factory, shown during start-up, starts now with the routine its restore chose
    EXPECT_EQ(s.Running(factory, "GenerationIE_Zero_Res"), 1);
}

}  // namespace
}  // namespace fi::testing
