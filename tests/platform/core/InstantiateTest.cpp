// Instancing templates and live objects: names, copied fields, reference remapping, lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {


// A carrier-like behaviour with references of every kind, public fields and private state.
class CloneProbe : public Behaviour {
    FI_TYPE(CloneProbe)
public:
    int32_t Cargo = 0;
    std::string Label = "none";
    GameObject* Target = nullptr;
    Transform* Slot = nullptr;
    CloneProbe* Partner = nullptr;
    Text* Caption = nullptr;
    std::vector<GameObject*> Stops;
    int32_t counter_ = 0;      // reflected runtime state: never copied
    int32_t unreflected = 0;   // not described at all: never copied
    // Kept per instance and left out of Reflect, so a copy counts its own callbacks from zero
    // whatever its source has counted.
    int awakes = 0, starts = 0, updates = 0;

    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    // Gives the button bindings below an operation that takes an object as its argument.
    void Hit(GameObject* o) { lastHit = o; }
    GameObject* lastHit = nullptr;
};
FI_DEFINE_TYPE(CloneProbe)
void CloneProbe::Reflect(TypeBuilder<CloneProbe>& t) {
    // The kind of entry decides what a copy receives: a field is carried over, with references
    // remapped, while a state is described but keeps its default. An op makes a method reachable
    // by name, as the button bindings need.
    t.field("Cargo", &CloneProbe::Cargo)
        .field("Label", &CloneProbe::Label)
        .field("Target", &CloneProbe::Target)
        .field("Slot", &CloneProbe::Slot)
        .field("Partner", &CloneProbe::Partner)
        .field("Caption", &CloneProbe::Caption)
        .field("Stops", &CloneProbe::Stops)
        .state("counter", &CloneProbe::counter_)
        .op("Hit", &CloneProbe::Hit);
}

// Template "Route": child "Head" (CloneProbe, Text), child "Tail" (CloneProbe) with a grandchild "Slot".
struct RouteTemplate {
    // These point at the template's own parts, so a test can compare a copy with them and check
    // that copying left them unchanged.
    GameObject* root;
    GameObject* head;
    GameObject* tail;
    GameObject* slot;
    CloneProbe* rootProbe;
    CloneProbe* headProbe;
    CloneProbe* tailProbe;
};

// The outside object must not be part of the template. The tests rely on it to tell references
// that are kept from those that are redirected to the copy.
RouteTemplate MakeRouteTemplate(Scene& scene, GameObject* outside) {
    RouteTemplate t;
    t.root = scene.CreateTemplate("Route");
    t.head = scene.CreateObject("Head", t.root->transform());
    t.tail = scene.CreateObject("Tail", t.root->transform());
    t.slot = scene.CreateObject("Slot", t.tail->transform());
    t.rootProbe = t.root->AddComponent<CloneProbe>();
    t.headProbe = t.head->AddComponent<CloneProbe>();
    t.tailProbe = t.tail->AddComponent<CloneProbe>();
    Text* caption = t.head->AddComponent<Text>();
    caption->text = "Route A";
    t.root->transform()->SetLocalPosition({1, 2, 3});
    t.tail->transform()->SetLocalPosition({0, 0, 5});
    // The flag is off on this child alone, which lets the tests check that a copy keeps it and
    // that a probe under it is not woken.
    t.tail->SetActive(false);
    t.rootProbe->Cargo = 7;
    t.rootProbe->Label = "loaded";
    t.rootProbe->Target = t.root;  // itself
    t.rootProbe->Slot = t.slot->transform();
    // The root refers to a component further down the tree, so the reference can be redirected
    // only once the copy of the tail exists.
    t.rootProbe->Partner = t.tailProbe;
    t.rootProbe->Caption = caption;
    // Mixes an inner object, an outer one, a deeper inner one and null. A copy must keep the
    // length and order, replace the first and third entries and leave the other two as they are.
    t.rootProbe->Stops = {t.head, outside, t.slot, nullptr};
    // This and the next value differ from the defaults, so a copy that wrongly took them over
    // would show 99 or 5 in place of 0.
    t.rootProbe->counter_ = 99;
    t.rootProbe->unreflected = 5;
    t.headProbe->Target = outside;
    t.headProbe->SetEnabled(false);
    return t;
}

class InstantiateTest : public ::testing::Test {
protected:
    // Must be declared before outside, whose initialiser already creates an object in it.
    Scene scene;
    GameObject* outside = scene.CreateObject("Depot");
};

TEST_F(InstantiateTest, CopyIsNamedAfterTheTemplateAndKeepsTheHierarchy) {
    RouteTemplate t = MakeRouteTemplate(scene, outside);
    GameObject* copy = Instantiate(t.root, outside->transform());
    EXPECT_EQ(copy->name, "Route(Clone)");
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->transform()->parent(), outside->transform());
    ASSERT_EQ(copy->transform()->childCount(), 2);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name, "Head");
    EXPECT_EQ(copy->transform()->GetChild(1)->gameObject()->name, "Tail");
    // The path leads through Tail, which is switched off, so looking up by path reaches inactive
    // children as well.
    EXPECT_NE(copy->transform()->Find("Tail/Slot"), nullptr);
    EXPECT_EQ(copy->transform()->localPosition(), (Vector3{1, 2, 3}));
    // The child's own flag is copied as off, while the copy as a whole counts as active even
    // though its template does not.
    EXPECT_FALSE(copy->transform()->Find("Tail")->gameObject()->activeSelf());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform()->Find("Head")->gameObject()->GetComponent<Text>()->text, "Route A");
    EXPECT_FALSE(copy->transform()->Find("Head")->gameObject()->GetComponent<CloneProbe>()->enabled());
    EXPECT_EQ(t.root->name, "Route");
}

TEST_F(InstantiateTest, ReferencesIntoTheCopiedSubtreePointAtTheCopiesAndOthersAreKept) {
    RouteTemplate t = MakeRouteTemplate(scene, outside);
    GameObject* copy = Instantiate(t.root);
    GameObject* head = copy->transform()->Find("Head")->gameObject();
    GameObject* tail = copy->transform()->Find("Tail")->gameObject();
    GameObject* slot = copy->transform()->Find("Tail/Slot")->gameObject();
    auto* probe = copy->GetComponent<CloneProbe>();
    // The root's reference to itself must become a reference to the copy, not back to the
    // template.
    EXPECT_EQ(probe->Target, copy);
    EXPECT_EQ(probe->Slot, slot->transform());
    EXPECT_EQ(probe->Partner, tail->GetComponent<CloneProbe>());
    EXPECT_EQ(probe->Caption, head->GetComponent<Text>());
    EXPECT_EQ(probe->Stops, (std::vector<GameObject*>{head, outside, slot, nullptr}));
    EXPECT_EQ(head->GetComponent<CloneProbe>()->Target, outside);
    // The template keeps its own references.
    EXPECT_EQ(t.rootProbe->Partner, t.tailProbe);
    EXPECT_EQ(t.rootProbe->Stops[0], t.head);
}

TEST_F(InstantiateTest, PublicFieldsAreCopiedAndPrivateStateStartsFromItsDefaults) {
    RouteTemplate t = MakeRouteTemplate(scene, outside);
    auto* probe = Instantiate(t.root)->GetComponent<CloneProbe>();
    EXPECT_EQ(probe->Cargo, 7);
    EXPECT_EQ(probe->Label, "loaded");
    // The template holds 99 and 5 here; both come out as 0 because neither is registered as a
    // field.
    EXPECT_EQ(probe->counter_, 0);
    EXPECT_EQ(probe->unreflected, 0);
}

TEST_F(InstantiateTest, ButtonBindingsIntoTheSubtreeFollowTheCopyTargetAndArgument) {
    GameObject* tmpl = scene.CreateTemplate("Panel");
    GameObject* inner = scene.CreateObject("Inner", tmpl->transform());
    inner->AddComponent<CloneProbe>();
    auto* button = tmpl->AddComponent<Button>();
    // Target and argument both point into the panel here and both point outside it in the next
    // binding, so each of the two is checked for being redirected and for being kept.
    button->onClick.push_back({inner, "CloneProbe", "Hit", OpArg{ArgKind::Object, "", 0, 0, inner}});
    button->onClick.push_back({outside, "CloneProbe", "Hit", OpArg{ArgKind::Object, "", 0, 0, outside}});
    GameObject* copy = Instantiate(tmpl);
    GameObject* innerCopy = copy->transform()->GetChild(0)->gameObject();
    const auto& calls = copy->GetComponent<Button>()->onClick;
    // Stops the test before the entries are indexed if the list was not copied in full.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].target, innerCopy);
    EXPECT_EQ(calls[0].arg.o, innerCopy);
    EXPECT_EQ(calls[1].target, outside);
    EXPECT_EQ(calls[1].arg.o, outside);
}

TEST_F(InstantiateTest, TemplateNeverRunsItsLifecycleButTheCopyDoes) {
    RouteTemplate t = MakeRouteTemplate(scene, outside);
    RunFrames(scene, 2);
    GameObject* copy = Instantiate(t.root);
    auto* probe = copy->GetComponent<CloneProbe>();
    EXPECT_EQ(probe->awakes, 1);  // woken while instancing
    EXPECT_EQ(probe->starts, 0);  // started at the beginning of the next frame
    // Start runs once at the beginning of the first of these frames, and Update runs in all three,
    // the first included.
    RunFrames(scene, 3);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->updates, 3);
    // The inactive child of the copy is not woken.
    EXPECT_EQ(copy->transform()->Find("Tail")->gameObject()->GetComponent<CloneProbe>()->awakes, 0);
    // The template has sat in the scene for five frames by now, two before the copy was made and
    // three after, and its probes must still have counted nothing.
    for (CloneProbe* p : {t.rootProbe, t.headProbe, t.tailProbe}) {
        EXPECT_EQ(p->awakes, 0);
        EXPECT_EQ(p->starts, 0);
        EXPECT_EQ(p->updates, 0);
    }
    EXPECT_FALSE(t.root->activeInHierarchy());
    EXPECT_EQ(scene.Find("Route"), nullptr);
    EXPECT_EQ(scene.Find("Route(Clone)"), copy);
}

TEST_F(InstantiateTest, LiveObjectCanBeCopiedUnderItself) {
    GameObject* line = scene.CreateObject("Liner");
    scene.CreateObject("Geometry", line->transform());
    scene.CreateObject("Slot", line->transform());
    // The copy is added to the very object being copied. It has to hold the children present
    // beforehand; if it took in the new child as well, it would be copying itself.
    GameObject* copy = Instantiate(line, line->transform());
    EXPECT_EQ(copy->transform()->parent(), line->transform());
    // Geometry, Slot and the copy make three, while the copy holds just the first two.
    EXPECT_EQ(line->transform()->childCount(), 3);
    EXPECT_EQ(copy->transform()->childCount(), 2);
    EXPECT_EQ(copy->name, "Liner(Clone)");
}

TEST_F(InstantiateTest, CopyOfALiveObjectIsNamedAfterItsName) {
    GameObject* a = scene.CreateObject("Factory");
    GameObject* b = Instantiate(a);
    // Copying a copy adds the suffix once more, as the name is taken from the source as it stands
    // and an existing suffix is not recognised.
    GameObject* c = Instantiate(b);
    EXPECT_EQ(b->name, "Factory(Clone)");
    EXPECT_EQ(c->name, "Factory(Clone)(Clone)");
    // With no parent given, the copy joins the end of the roots, here after Depot, Factory and the
    // first copy.
    EXPECT_EQ(scene.roots().back(), c);
}

}  // namespace
}  // namespace fi::testing
