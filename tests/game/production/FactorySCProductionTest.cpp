// Production steps of the three recipes, their single-precision arithmetic, the marker displays and
// deliveries of input goods.
#include <gtest/gtest.h>

#include "game/production/FactorySCFixture.h"
#include "support/Frames.h"

using namespace fi::testing;

namespace {

// Runs the factory's production routine against small hand-built scenes and compares stock, input
// amounts and lit markers with worked values. Most tests set amounts, speed and rate through the
// options, restore the factory, run a counted number of steps and then read the component and its
// markers. A step adds Speed / 60 units, and frames run after the counted steps carry on from the
// state those steps left. The delivery table and the full-input test call the restore themselves
// and run no frames, so production cannot alter what they check.
class FactoryProduction : public ::testing::Test {
protected:
    void SetUp() override { scene.MakeCurrent(); }
    fi::Scene scene;
};

fi::GameObject* Cargo(fi::Scene& scene, const std::string& name) { return scene.CreateObject(name); }

}  // namespace

TEST_F(FactoryProduction, WithoutInputSpeedSixMakesATenthPerStepAndShowsTheFirstMarkerAtTheTenthStep) {
    FactoryRig rig = RestoredFactory(scene);  // Speed 6, level 1: 14 markers
    RunProductionSteps(scene, 9);
    EXPECT_FLOAT_EQ(rig.factory->Value, 0.9f);
    EXPECT_EQ(rig.shownStock(), 0);
    RunFrames(scene, 1);
    // The marker count drops the fraction, so a sum just below 1 would still show no marker. The
    // check is therefore "at least 1" and not a tolerant comparison.
    EXPECT_GE(rig.factory->Value, 1.0f) << "ten single-precision tenths reach 1";
    EXPECT_EQ(rig.shownStock(), 1);
}

// At 50 / 60 a step, 16 steps give about 13.33 and the 17th would pass 14, so the stock must be
// cut to its limit. The remaining steps up to 40 show that a full stock stays put. The exact
// comparisons matter, because a small overshoot would pass a tolerant one.
TEST_F(FactoryProduction, ProductionStopsExactlyAtTheStockAndShowsEveryMarker) {
    FactoryOptions o;
    o.speed = 50;  // 0.8333 per step does not divide 14
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 40);
    EXPECT_EQ(rig.factory->Value, rig.factory->Stock);
    EXPECT_EQ(rig.factory->Value, static_cast<float>(StockCapacity(1)));
    EXPECT_EQ(rig.shownStock(), StockCapacity(1));
}

TEST_F(FactoryProduction, StockIsAccumulatedInSinglePrecision) {
    // 300 steps at Speed 7 add 7/60 each: in single precision the sum is 34.9999809, one marker short
    // of the 35 an exact sum would show.
    scene.prefs->SetInt("Stock_LvlFactory_Green_1", 4);  // 44 markers
    FactoryOptions o;
    o.speed = 7;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 300);
    // Compared exactly, since a tolerant check would also accept neighbouring sums that come from
    // a different order of rounding.
    EXPECT_EQ(rig.factory->Value, 34.9999809f);
    EXPECT_EQ(rig.shownStock(), 34);
}

TEST_F(FactoryProduction, AtMostOneStepRunsPerFrameAndSlowFramesMakeLess) {
    FactoryRig rig = RestoredFactory(scene);
    // The first frame only gets the routine going and makes nothing: the ten long frames after it
    // account for the whole 1.0.
    scene.Frame(kFrameAt60);
    // Long frames (0.1 s each) still run one step each: output follows frames, not seconds.
    RunFrames(scene, 10, 100'000'000);
    EXPECT_FLOAT_EQ(rig.factory->Value, 1.0f);
    // Frames at 120 per second run a step every other frame.
    RunFrames(scene, 20, 8'333'333);
    EXPECT_FLOAT_EQ(rig.factory->Value, 2.0f);
}

struct OneInputCase {
    const char* what;
    float speed, kurs, res, value;
    float expectedValue, expectedRes;
};

class FactoryOneInputStep : public FactoryProduction, public ::testing::WithParamInterface<OneInputCase> {};

// One step makes speed / 60 units and charges the input that amount divided by kurs. All cases
// leave room for six input markers and use the level 1 stock of 14.
TEST_P(FactoryOneInputStep, OneStep) {
    const OneInputCase c = GetParam();
    FactoryOptions o;
    o.inputs = 1;
    o.input1Markers = 6;
    o.speed = c.speed;
    o.kurs = c.kurs;
    o.resValue1 = c.res;
    o.value = c.value;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 1);
    EXPECT_FLOAT_EQ(rig.factory->Value, c.expectedValue) << c.what;
    EXPECT_FLOAT_EQ(rig.factory->ResValue_1, c.expectedRes) << c.what;
}

// Traced for "short input": the step makes 1.0 and needs 1.0 / 2 = 0.5, but only 0.25 is there.
// The missing 0.25 times the rate 2 is 0.5 of output, which is taken back. With a rate of 0.5 at
// speed 30 the step makes 0.5 and uses 0.5 / 0.5 = 1, so 5 drops to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FactoryOneInputStep,
    ::testing::Values(
        // input runs short: 0.5 of the full 1.0 is taken back, the input ends at exactly 0
        OneInputCase{"short input", 60, 2, 0.25f, 0, 0.5f, 0},
        OneInputCase{"enough input", 60, 2, 5, 0, 1, 4.5f},
        OneInputCase{"exchange rate below 1", 30, 0.5f, 5, 2, 2.5f, 4},
        OneInputCase{"empty input makes nothing", 60, 2, 0, 3, 3, 0},
        OneInputCase{"full stock makes nothing", 60, 2, 5, 14, 14, 5},
        // the last step fills the stock; the input is charged for the whole step
        OneInputCase{"stock fills", 60, 1, 5, 13.5f, 14, 4}));

TEST_F(FactoryProduction, OneInputStepRedrawsInputThenOutputMarkers) {
    FactoryOptions o;
    o.inputs = 1;
    o.input1Markers = 6;
    o.speed = 60;
    o.kurs = 2;
    o.resValue1 = 4.4f;  // after one step: 3.9 -> 3 input markers
    o.value = 2.5f;      // after one step: 3.5 -> 3 output markers
    FactoryRig rig = RestoredFactory(scene, o);
    // The restore leaves the input markers hidden although 4.4 units are present; the first step
    // is what lights them.
    EXPECT_EQ(rig.shownInput1(), 0);
    RunProductionSteps(scene, 1);
    EXPECT_EQ(rig.shownInput1(), 3);
    EXPECT_EQ(rig.shownStock(), 3);
}

struct TwoInputCase {
    const char* what;
    float res1, res2, value;
    float expectedValue, expectedRes1, expectedRes2;
};

class FactoryTwoInputStep : public FactoryProduction, public ::testing::WithParamInterface<TwoInputCase> {};

// Both inputs are charged separately, 1.0 / 2 = 0.5 each. Unlike the one-input recipe, a short
// input is cut to 0 and the output stays whole: 0.25 of input 1 still yields a full 1.0.
TEST_P(FactoryTwoInputStep, OneStepAtSpeed60AndRate2) {
    const TwoInputCase c = GetParam();
    FactoryOptions o;
    o.inputs = 2;
    o.speed = 60;
    o.kurs = 2;
    o.resValue1 = c.res1;
    o.resValue2 = c.res2;
    o.value = c.value;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 1);
    EXPECT_FLOAT_EQ(rig.factory->Value, c.expectedValue) << c.what;
    EXPECT_FLOAT_EQ(rig.factory->ResValue_1, c.expectedRes1) << c.what;
    EXPECT_FLOAT_EQ(rig.factory->ResValue_2, c.expectedRes2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FactoryTwoInputStep,
    ::testing::Values(TwoInputCase{"both inputs", 3, 2, 0, 1, 2.5f, 1.5f},
                      TwoInputCase{"input 1 exactly 0", 0, 3, 1, 1, 0, 3},
                      TwoInputCase{"input 2 exactly 0", 3, 0, 1, 1, 3, 0},
                      // no output is taken back: the last step before an input runs out is a full one
                      TwoInputCase{"input 1 runs out", 0.25f, 3, 0, 1, 0, 2.5f},
                      TwoInputCase{"full stock", 3, 3, 14, 14, 3, 3}));

// The filled input must not be charged while the other is empty, so its 3 units are compared
// exactly after 30 steps.
TEST_F(FactoryProduction, TwoInputsWithOneEmptyNeverProduce) {
    FactoryOptions o;
    o.inputs = 2;
    o.speed = 60;
    o.resValue1 = 3;
    o.resValue2 = 0;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 30);
    EXPECT_EQ(rig.factory->Value, 0.0f);
    EXPECT_EQ(rig.factory->ResValue_1, 3.0f);
    // The flag has to stay set, because a routine that ended here would not notice a later
    // delivery.
    EXPECT_TRUE(rig.factory->GenerationBool) << "the routine keeps running and makes nothing";
}

// ---------------------------------------------------------------- deliveries

struct DeliveryCase {
    // Number of inputs in the recipe; it decides whether the cargo's name matters at all.
    int inputs;
    const char* cargo;
    float expectedRes1, expectedRes2;
    int shown1, shown2;  // input markers after the delivery; only the filled input is redrawn
};

class FactoryDelivery : public FactoryProduction, public ::testing::WithParamInterface<DeliveryCase> {};

TEST_P(FactoryDelivery, DeliveredCargoFillsTheInputItsNameNames) {
    const DeliveryCase c = GetParam();
    FactoryOptions o;
    o.inputs = c.inputs;
    o.resValue1 = 1.5f;
    o.resValue2 = 0.5f;
    FactoryRig rig = BuildFactory(scene, o);
    // Restoring hides the input markers, which is why an input that receives nothing is expected
    // to show 0 even though it holds 1.5 units.
    rig.factory->Loading();
    rig.factory->DostavkaResoursaVoid(Cargo(scene, c.cargo));
    EXPECT_EQ(rig.factory->ResValue_1, c.expectedRes1) << c.cargo;
    EXPECT_EQ(rig.factory->ResValue_2, c.expectedRes2) << c.cargo;
    EXPECT_EQ(rig.shownInput1(), c.shown1) << c.cargo;
    EXPECT_EQ(rig.shownInput2(), c.shown2) << c.cargo;
}

// With one input, whatever arrives adds one unit to input 1: 1.5 becomes 2.5 and two markers
// light. With two inputs the full name must match, blue for input 1 and yellow for input 2, so
// "Ship_Blue" without "(Clone)" fills neither. With no inputs the amounts stay as they were.
INSTANTIATE_TEST_SUITE_P(Cargo, FactoryDelivery,
                         ::testing::Values(DeliveryCase{1, "Ship_Red(Clone)", 2.5f, 0.5f, 2, 0},
                                           DeliveryCase{1, "Ship_Blue(Clone)", 2.5f, 0.5f, 2, 0},
                                           DeliveryCase{1, "Anything", 2.5f, 0.5f, 2, 0},
                                           DeliveryCase{2, "Ship_Blue(Clone)", 2.5f, 0.5f, 2, 0},
                                           DeliveryCase{2, "Ship_Yellow(Clone)", 1.5f, 1.5f, 0, 1},
                                           DeliveryCase{2, "Ship_Red(Clone)", 1.5f, 0.5f, 0, 0},
                                           DeliveryCase{2, "Ship_Blue", 1.5f, 0.5f, 0, 0},
                                           DeliveryCase{0, "Ship_Blue(Clone)", 1.5f, 0.5f, 0, 0}));

TEST_F(FactoryProduction, DeliveryToAFullInputIsLost) {
    FactoryOptions o;
    o.inputs = 2;
    o.input1Markers = 4;
    o.input2Markers = 3;
    o.resValue1 = 3.5f;
    o.resValue2 = 3;
    FactoryRig rig = BuildFactory(scene, o);
    rig.factory->Loading();
    rig.factory->DostavkaResoursaVoid(Cargo(scene, "Ship_Blue(Clone)"));
    // Only half a unit fits: 3.5 + 1 is cut to the 4 markers of input 1, and the second delivery
    // adds nothing.
    EXPECT_EQ(rig.factory->ResValue_1, 4.0f);
    rig.factory->DostavkaResoursaVoid(Cargo(scene, "Ship_Blue(Clone)"));
    EXPECT_EQ(rig.factory->ResValue_1, 4.0f);
    rig.factory->DostavkaResoursaVoid(Cargo(scene, "Ship_Yellow(Clone)"));
    EXPECT_EQ(rig.factory->ResValue_2, 3.0f);
    EXPECT_EQ(rig.shownInput1(), 4);
    EXPECT_EQ(rig.shownInput2(), 3);
}

TEST_F(FactoryProduction, DeliveredInputIsUsedByTheRunningRoutineAtItsNextStep) {
    FactoryOptions o;
    o.inputs = 1;
    o.speed = 60;
    o.kurs = 1;
    FactoryRig rig = RestoredFactory(scene, o);
    // The routine idles for three steps on an empty input, so the delivery below reaches a routine
    // that is already running.
    RunProductionSteps(scene, 3);
    EXPECT_EQ(rig.factory->Value, 0.0f);
    rig.factory->DostavkaResoursaVoid(Cargo(scene, "Ship_Red(Clone)"));
    EXPECT_EQ(rig.runningProduction(), 1) << "a delivery starts no second routine";
    RunFrames(scene, 1);
    EXPECT_FLOAT_EQ(rig.factory->Value, 1.0f);
    // At rate 1 the step turns the single delivered unit into one unit of output and leaves the
    // input empty.
    EXPECT_FLOAT_EQ(rig.factory->ResValue_1, 0.0f);
}

// ---------------------------------------------------------------- stock rebuild

struct RebuildCase {
    float value;
    int shownAfterRebuild;
    int shownAfterRedraw;
};

class FactoryStockRebuild : public FactoryProduction, public ::testing::WithParamInterface<RebuildCase> {};

// A stock upgrade swaps in the marker set of the new level and lights one marker fewer than the
// whole units held. A production step lights the full count, so the two are checked one after the
// other.
TEST_P(FactoryStockRebuild, StockUpgradeShowsOneMarkerFewerUntilTheNextRedraw) {
    const RebuildCase c = GetParam();
    FactoryOptions o;
    o.speed = 0;  // the next step redraws without changing the stock
    o.value = c.value;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 1);
    rig.factory->UpgradeVoid("Stock");
    EXPECT_EQ(rig.factory->Stock, static_cast<float>(StockCapacity(2)));
    EXPECT_EQ(rig.shownStock(), c.shownAfterRebuild);
    RunFrames(scene, 1);
    EXPECT_EQ(rig.shownStock(), c.shownAfterRedraw);
}

// For 5.5 the whole part is 5: the rebuild lights 4 and the next step 5. At 0.5 there is no whole
// unit, and the count stays at 0 instead of going below it.
INSTANTIATE_TEST_SUITE_P(Values, FactoryStockRebuild,
                         ::testing::Values(RebuildCase{5.5f, 4, 5}, RebuildCase{2, 1, 2}, RebuildCase{1.5f, 0, 1},
                                           RebuildCase{0.5f, 0, 0}, RebuildCase{14, 13, 14}));

// The routine keeps running at a full stock and compares against the current limit at each step.
// Raising the limit is therefore enough to resume: one step at speed 60 takes 14 to 15, with no
// restart.
TEST_F(FactoryProduction, StockUpgradeWhileFullLetsProductionGoOnAtTheNextStep) {
    FactoryOptions o;
    o.speed = 60;
    o.value = 14;
    FactoryRig rig = RestoredFactory(scene, o);
    RunProductionSteps(scene, 2);
    EXPECT_EQ(rig.factory->Value, 14.0f);
    rig.factory->UpgradeVoid("Stock");
    RunFrames(scene, 1);
    EXPECT_FLOAT_EQ(rig.factory->Value, 15.0f);
    EXPECT_EQ(rig.shownStock(), 15);
}
