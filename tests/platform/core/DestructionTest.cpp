// Destruction at the end of the frame, delayed destruction, and finding objects by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"
#include "support/Frames.h"
#include "support/SceneProbe.h"

namespace fi::testing {
namespace {


std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class DoomedProbe : public Behaviour {
    FI_TYPE(DoomedProbe)
public:
    GameObject* destroyInUpdate = nullptr;
    GameObject* destroyOnDestroy = nullptr;
    void Update() override {
        Events().push_back(gameObject()->name + ".Update");
        if (destroyInUpdate) {
            Destroy(destroyInUpdate);
            destroyInUpdate = nullptr;
        }
    }
    void OnDestroy() override {
        Events().push_back(gameObject()->name + ".OnDestroy");
        if (destroyOnDestroy) Destroy(destroyOnDestroy);
    }
};
FI_DEFINE_TYPE(DoomedProbe)
void DoomedProbe::Reflect(TypeBuilder<DoomedProbe>&) {}

class DestructionTest : public ::testing::Test {
protected:
    void SetUp() override { Events().clear(); }
    Scene scene;
};

TEST_F(DestructionTest, DestroyedObjectLivesToTheEndOfTheFrameThenGoesWithItsChildren) {
    GameObject* killer = scene.CreateObject("A");
    GameObject* victim = scene.CreateObject("B");
    GameObject* child = scene.CreateObject("BChild", victim->transform());
    killer->AddComponent<DoomedProbe>()->destroyInUpdate = victim;
    victim->AddComponent<DoomedProbe>();
    child->AddComponent<DoomedProbe>();
    scene.Begin();
    scene.Frame(kFrameAt60);
    // B was destroyed in A's Update, yet B and its child still ran their Update this frame.
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.Update", "B.Update", "BChild.Update", "BChild.OnDestroy",
                                                  "B.OnDestroy"}));
    EXPECT_EQ(scene.roots(), (std::vector<GameObject*>{killer}));
    EXPECT_EQ(scene.Find("B"), nullptr);
    EXPECT_EQ(scene.Find("BChild"), nullptr);
    Events().clear();
    scene.Frame(kFrameAt60);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A.Update"}));
}

TEST_F(DestructionTest, DestroyingAChildDetachesItFromItsParent) {
    GameObject* parent = scene.CreateObject("P");
    scene.CreateObject("C0", parent->transform());
    GameObject* c1 = scene.CreateObject("C1", parent->transform());
    scene.CreateObject("C2", parent->transform());
    Destroy(c1);
    EXPECT_EQ(parent->transform()->childCount(), 3);
    scene.Frame(kFrameAt60);
    ASSERT_EQ(parent->transform()->childCount(), 2);
    EXPECT_EQ(parent->transform()->GetChild(1)->gameObject()->name, "C2");
}

TEST_F(DestructionTest, DelayedDestructionWaitsItsGameTime) {
    GameObject* obj = scene.CreateObject("Effect");
    Destroy(obj, 0.5f);
    RunFrames(scene, 29);
    EXPECT_EQ(scene.Find("Effect"), obj);
    scene.Frame(kFrameAt60);  // 30 frames: half a second
    EXPECT_EQ(scene.Find("Effect"), nullptr);
}

TEST_F(DestructionTest, ObjectDestroyedFromAnotherOnDestroyIsNotTouchedAfterItIsGone) {
    GameObject* parent = scene.CreateObject("P");
    GameObject* child = scene.CreateObject("C", parent->transform());
    parent->AddComponent<DoomedProbe>()->destroyOnDestroy = child;
    child->AddComponent<DoomedProbe>();
    scene.Begin();
    Destroy(parent);
    scene.Frame(kFrameAt60);
    EXPECT_TRUE(scene.roots().empty());
    RunFrames(scene, 2);  // the pending request for the freed child must have been dropped
    EXPECT_EQ(Events(), (std::vector<std::string>{"P.Update", "C.Update", "C.OnDestroy", "P.OnDestroy"}));
}

TEST_F(DestructionTest, FindReturnsTheFirstActiveObjectOfTheNameInHierarchyOrder) {
    GameObject* a = scene.CreateObject("Root");
    GameObject* hidden = scene.CreateObject("Target", a->transform());
    hidden->SetActive(false);
    GameObject* b = scene.CreateObject("Holder");
    GameObject* underInactive = scene.CreateObject("Target", b->transform());
    b->SetActive(false);
    GameObject* c = scene.CreateObject("Holder2");
    GameObject* found = scene.CreateObject("Target", c->transform());
    GameObject* later = scene.CreateObject("Target");
    scene.CreateTemplate("Target");
    EXPECT_EQ(scene.Find("Target"), found);
    c->transform()->SetSiblingIndex(10);  // Holder2 moves after the root-level Target
    EXPECT_EQ(scene.Find("Target"), later);
    b->SetActive(true);
    EXPECT_EQ(scene.Find("Target"), underInactive);
    EXPECT_EQ(scene.Find("Nobody"), nullptr);
    (void)hidden;
}

TEST_F(DestructionTest, ReferencesToADestroyedObjectReadAsMissingOnceItIsGone) {
    // A behaviour that keeps a reference to an object another one destroys (a hint that removes
    // itself after a while, say) must not be left holding the freed object.
    GameObject* holder = scene.CreateObject("Holder");
    GameObject* doomed = scene.CreateObject("Doomed");
    GameObject* doomedChild = scene.CreateObject("DoomedChild", doomed->transform());
    GameObject* kept = scene.CreateObject("Kept");
    GameObject* viewObject = scene.CreateObject("View", doomed->transform());
    auto* probe = holder->AddComponent<SceneProbe>();
    auto* partner = doomedChild->AddComponent<SceneProbe>();
    probe->Target = doomed;
    probe->Anchor = doomedChild->transform();
    probe->Partner = partner;
    probe->View = viewObject->AddComponent<Camera>();
    probe->Markers = {kept, doomedChild, doomed, nullptr};
    // A button whose click calls the doomed object, with it as the argument too, and one bound to a
    // kept object that must stay bound.
    auto* button = kept->AddComponent<Button>();
    CallBinding onDoomed;
    onDoomed.target = doomed;
    onDoomed.cls = "GameObject";
    onDoomed.op = "SetActive";
    onDoomed.arg.kind = ArgKind::Object;
    onDoomed.arg.o = doomedChild;
    CallBinding onKept = onDoomed;
    onKept.target = holder;
    onKept.arg.o = kept;
    button->onClick = {onDoomed, onKept};
    scene.Begin();
    scene.Frame(kFrameAt60);
    Destroy(doomed);
    scene.Frame(kFrameAt60);
    ASSERT_EQ(scene.Find("Doomed"), nullptr);
    EXPECT_EQ(probe->Target, nullptr);
    EXPECT_EQ(probe->Anchor, nullptr);
    EXPECT_EQ(probe->Partner, nullptr);
    EXPECT_EQ(probe->View, nullptr);
    // A list keeps its length: the places of the destroyed objects read as missing.
    EXPECT_EQ(probe->Markers, (std::vector<GameObject*>{kept, nullptr, nullptr, nullptr}));
    ASSERT_EQ(button->onClick.size(), 2u);
    EXPECT_EQ(button->onClick[0].target, nullptr);
    EXPECT_EQ(button->onClick[0].arg.o, nullptr);
    EXPECT_EQ(button->onClick[1].target, holder);
    EXPECT_EQ(button->onClick[1].arg.o, kept);
}

TEST_F(DestructionTest, ReferencesFromCopiesAndFromComponentsAddedLaterReadAsMissingToo) {
    GameObject* target = scene.CreateObject("Target");
    GameObject* older = scene.CreateObject("Older");
    GameObject* templ = scene.CreateTemplate("Hint");
    templ->AddComponent<SceneProbe>()->Target = target;  // outside the template: the copies keep it
    scene.Begin();
    scene.Frame(kFrameAt60);
    auto* copied = scene.Instantiate(templ)->GetComponent<SceneProbe>();
    auto* addedLater = older->AddComponent<SceneProbe>();
    addedLater->Target = target;
    ASSERT_EQ(copied->Target, target);
    Destroy(target);
    scene.Frame(kFrameAt60);
    EXPECT_EQ(copied->Target, nullptr);
    EXPECT_EQ(addedLater->Target, nullptr);
    EXPECT_EQ(templ->GetComponent<SceneProbe>()->Target, nullptr);
    // The holders themselves going leaves the others' references alone.
    GameObject* kept = scene.CreateObject("Kept");
    addedLater->Target = kept;
    Destroy(copied->gameObject());
    scene.Frame(kFrameAt60);
    EXPECT_EQ(addedLater->Target, kept);
}

}  // namespace
}  // namespace fi::testing
