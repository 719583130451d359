// Finding an object by name through the scene's index of names: the winner among equal names is the
// first active one in hierarchy order (roots in order, each subtree depth first), whatever renames,
// moves, switches, instancing and destruction happened before.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

// What a walk over the whole scene meets first: the rule Find keeps.
GameObject* FirstActiveInWalk(const Scene& scene, const std::string& name) {
    // The callback returns nothing, so the walk runs on after a match; the null test on first is
    // what keeps a later match from replacing the earliest one. This gives the hierarchy answer as
    // long as ForEachObject visits roots in order and parents before children.
    GameObject* first = nullptr;
    scene.ForEachObject([&](GameObject* o) {
        if (!first && o->activeInHierarchy() && o->name == name) first = o;
    });
    return first;
}

// A small map of buildings with repeated part names; each object's tag tells the tests which it is.
struct Fixture {
    Scene scene;
    // Without a parent the object becomes a root. The label goes into the tag because the cases
    // repeat names on purpose, so the name alone could not tell which object was found.
    GameObject* Make(const std::string& name, const std::string& label, GameObject* parent = nullptr) {
        GameObject* o = scene.CreateObject(name, parent ? parent->transform() : nullptr);
        o->tag = label;
        return o;
    }
    GameObject* byLabel(const std::string& label) {
        GameObject* found = nullptr;
        scene.ForEachObject([&](GameObject* o) {
            if (o->tag == label) found = o;
        });
        return found;
    }
};

// One row of the table: build fills an empty scene, then name is looked up in it. Since "" stands
// for no object, an object that might be found by mistake needs a label of its own, or the mistake
// would read as a correct miss.
struct FindCase {
    const char* what;
    std::function<void(Fixture&)> build;
    const char* name;
    const char* expected;  // tag of the object Find must return, or "" for none
};

// Turns a null result into "", so a failed lookup is compared as text like any other and a miss is
// not dereferenced.
std::string LabelOf(const GameObject* o) { return o ? o->tag : std::string(); }

TEST(FindByName, TheFirstActiveObjectOfTheNameInHierarchyOrderWins) {
    const std::vector<FindCase> cases = {
        {"equal names in two roots: the earlier root",
         [](Fixture& f) {
             f.Make("Port", "first");
             f.Make("Port", "second");
         },
         "Port", "first"},
        {"deep in an earlier root before a later root itself",
         [](Fixture& f) {
             GameObject* a = f.Make("CityA", "a");
             GameObject* head = f.Make("Head", "a.head", a);
             // The depth first walk meets CityA, Head, this Anchor and then the root Anchor, so
             // depth in the tree does not count against an object in an earlier root.
             f.Make("Anchor", "deep", head);
             f.Make("Anchor", "root");
         },
         "Anchor", "deep"},
        {"an ancestor before its descendant of the same name",
         [](Fixture& f) {
             GameObject* outer = f.Make("Crate", "outer");
             GameObject* mid = f.Make("Mid", "mid", outer);
             f.Make("Crate", "inner", mid);
         },
         "Crate", "outer"},
        {"a descendant made first still comes after its ancestor",
         [](Fixture& f) {
             GameObject* holder = f.Make("Holder", "holder");
             f.Make("Crate", "inner", holder);
             GameObject* outer = f.Make("Crate", "outer");
             // After the move the walk runs outer, holder, inner. An index that kept the order of
             // creation would still answer inner, which was made before outer.
             holder->transform()->SetParent(outer->transform());
         },
         "Crate", "outer"},
        {"siblings in their order, not in the order they were made",
         [](Fixture& f) {
             GameObject* p = f.Make("Row", "row");
             f.Make("Marker", "made first", p);
             GameObject* second = f.Make("Marker", "made second", p);
             // The row now reads made second, made first, so a change of sibling order alone has
             // to change the winner.
             second->transform()->SetAsFirstSibling();
         },
         "Marker", "made second"},
        {"roots in their order after a move",
         [](Fixture& f) {
             f.Make("Port", "first");
             GameObject* second = f.Make("Port", "second");
             // Index 0 puts this root ahead of the one made before it; roots follow the same rule
             // as siblings.
             second->transform()->SetSiblingIndex(0);
         },
         "Port", "second"},
        {"an inactive object and everything under an inactive one are skipped",
         [](Fixture& f) {
             f.Make("Port", "off")->SetActive(false);
             GameObject* closed = f.Make("Closed", "closed");
             f.Make("Port", "under off", closed);
             // The Port below keeps its own active flag and is skipped because of its parent. It
             // was made while the parent was still on, so the switch has to affect lookups of
             // objects that already exist.
             closed->SetActive(false);
             f.Make("Port", "on");
         },
         "Port", "on"},
        {"switched on again, it wins again",
         [](Fixture& f) {
             GameObject* off = f.Make("Port", "back on");
             f.Make("Port", "later");
             // Going off and on must leave the object in its hierarchy place, ahead of the later
             // Port, and not move it behind as if newly added.
             off->SetActive(false);
             off->SetActive(true);
         },
         "Port", "back on"},
        {"a template is never found, its instance is under the clone name",
         [](Fixture& f) {
             GameObject* t = f.scene.CreateTemplate("Liner");
             // The template gets a tag so that finding it by mistake would show as "template" and
             // not as the empty label the case expects.
             t->tag = "template";
             GameObject* part = f.scene.CreateObject("Geometry", t->transform());
             part->tag = "template part";
             // The copy is called Liner(Clone), so nothing live carries the plain name Liner and
             // the lookup must come back empty.
             f.scene.Instantiate(t)->tag = "clone";
         },
         "Liner", ""},
        {"the instance's parts keep their names",
         [](Fixture& f) {
             GameObject* t = f.scene.CreateTemplate("Liner");
             f.scene.CreateObject("Geometry", t->transform())->tag = "template part";
             GameObject* copy = f.scene.Instantiate(t);
             // The copied part is tagged anew because it shares the name Geometry with the
             // template's part; the tag shows which of the two was found.
             copy->transform()->GetChild(0)->gameObject()->tag = "copied part";
         },
         "Geometry", "copied part"},
        {"renamed away: the old name finds the next one",
         [](Fixture& f) {
             f.Make("Route", "renamed")->SetName("Route_A_to_B");
             f.Make("Route", "kept");
         },
         "Route", "kept"},
        {"renamed to a name: found under it in its hierarchy place",
         [](Fixture& f) {
             GameObject* clone = f.Make("Liner(Clone)", "renamed");
             f.Make("Route_A_to_B", "made with the name");
             // The renamed object is the earlier root, so it wins although it took the name after
             // the other object was made with it.
             clone->SetName("Route_A_to_B");
         },
         "Route_A_to_B", "renamed"},
        {"renamed twice, back to the first name",
         [](Fixture& f) {
             f.Make("Port", "first");
             GameObject* o = f.Make("Dock", "twice");
             // The object leaves Dock and comes back to it, so its entry under the old name must
             // go and then be restored, with no trace left under Port.
             o->SetName("Port");
             o->SetName("Dock");
         },
         "Dock", "twice"},
        {"destroyed and freed: gone; another of the name remains",
         [](Fixture& f) {
             GameObject* doomed = f.Make("Port", "doomed");
             f.Make("Port", "stays");
             f.scene.Destroy(doomed);
             // Destroy only marks the object; it is this frame that frees it. After that the index
             // must not hold a pointer to it.
             f.scene.Frame(kFrameAt60);
         },
         "Port", "stays"},
        {"destroyed this frame: still there until the frame ends",
         [](Fixture& f) {
             GameObject* doomed = f.Make("Port", "doomed");
             f.Make("Port", "stays");
             // No frame follows, so the object is still in the scene and still first of its name
             // when Find runs.
             f.scene.Destroy(doomed);
         },
         "Port", "doomed"},
        {"a child of a destroyed object goes with it",
         [](Fixture& f) {
             GameObject* doomed = f.Make("Building", "doomed");
             f.Make("Head", "doomed head", doomed);
             // Only the parent is passed to Destroy. The child has to leave the index too when the
             // subtree is freed, although nobody named it.
             f.scene.Destroy(doomed);
             f.scene.Frame(kFrameAt60);
         },
         "Head", ""},
        {"many clones of one name: still the first in hierarchy order",
         [](Fixture& f) {
             GameObject* lane = f.Make("Lane", "lane");
             for (int i = 0; i < 20; ++i) f.Make("Carrier(Clone)", "carrier " + std::to_string(i), lane);
             // The children now run 13, 0, 1, 2 and so on. Child 1 in the next line is therefore
             // carrier 0, and switching it off leaves carrier 13 as the first active one.
             lane->transform()->GetChild(13)->SetAsFirstSibling();
             lane->transform()->GetChild(1)->gameObject()->SetActive(false);
         },
         "Carrier(Clone)", "carrier 13"},
        {"many clones, the first ones switched off",
         [](Fixture& f) {
             GameObject* lane = f.Make("Lane", "lane");
             for (int i = 0; i < 20; ++i) f.Make("Carrier(Clone)", "carrier " + std::to_string(i), lane);
             // Carriers 0 to 4 go off, so the search has to pass five inactive entries of the same
             // name before it reaches carrier 5.
             for (int i = 0; i < 5; ++i) lane->transform()->GetChild(i)->gameObject()->SetActive(false);
         },
         "Carrier(Clone)", "carrier 5"},
        {"no object of the name", [](Fixture& f) { f.Make("Port", "port"); }, "Nobody", ""},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.build(f);
        GameObject* found = f.scene.Find(c.name);
        EXPECT_EQ(LabelOf(found), c.expected);
        // Checks the same result against the walk by pointer, so a mistake in the table's expected
        // label and a mistake in Find cannot hide behind each other.
        EXPECT_EQ(found, FirstActiveInWalk(f.scene, c.name));
    }
}

// A copy of another scene's object is listed in its own scene: it is found there, renaming and
// destroying it leave the other scene's names as they were, and it outlives the scene it came from.
TEST(FindByName, ACopyOfAnotherScenesObjectIsListedInItsOwnScene) {
    // Declared outside the inner block so that it outlives source, which is destroyed at the end
    // of that block.
    Scene copies;
    GameObject* copy = nullptr;
    {
        Scene source;
        GameObject* original = source.CreateObject("Depot");
        source.CreateObject("Crane", original->transform());
        copy = copies.Instantiate(original);
        EXPECT_EQ(copies.Find("Crane"), copy->transform()->GetChild(0)->gameObject());
        // Both scenes hold a Crane at this point. The rename must take the name out of copies and
        // leave the entry in source alone, which the next two checks confirm.
        copy->transform()->GetChild(0)->gameObject()->SetName("Hoist");
        EXPECT_EQ(source.Find("Crane"), original->transform()->GetChild(0)->gameObject());
        EXPECT_EQ(copies.Find("Crane"), nullptr);
        copies.Destroy(copy);
        copies.Frame(kFrameAt60);
        EXPECT_EQ(source.Find("Crane"), original->transform()->GetChild(0)->gameObject());
        EXPECT_EQ(source.Find("Depot"), original);
        // The first copy was freed by the frame above, so a second one is made to be alive when
        // source goes away.
        copy = copies.Instantiate(original);
    }
    // The source scene is gone from here on. Lookup and renaming must work on what copies itself
    // holds, without reaching back into the scene the object was copied from.
    GameObject* crane = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copies.Find("Crane"), crane);
    crane->SetName("Hoist");
    EXPECT_EQ(copies.Find("Hoist"), crane);
    EXPECT_EQ(copies.Find("Crane"), nullptr);
}

// Random renames, moves, switches, instancing and destruction over a small map: after each change
// every name finds what a walk over the scene finds.
TEST(FindByName, AgreesWithAWalkOverTheSceneAfterEveryChange) {
    // Liner is the template's name and Liner(Clone) the name of its instances, so instancing,
    // creation and renaming all feed the same few names and cause many ties.
    const std::vector<std::string> names = {"Port", "Head", "Anchor", "Carrier(Clone)", "Liner", "Liner(Clone)"};
    // The seed is fixed, so a failing step number can be reached again by running the same build.
    std::mt19937 random(22);
    // Gives an index from 0 to n - 1. It divides by n, so n must not be 0; the checks for an empty
    // live list below exist for that.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    Scene scene;
    GameObject* templ = scene.CreateTemplate("Liner");
    scene.CreateObject("Head", templ->transform());
    scene.CreateObject("Anchor", templ->transform());
    std::vector<GameObject*> live;
    // The list is rebuilt from the scene after every step, because a frame may have freed objects
    // and old pointers would dangle.
    auto refresh = [&] {
        live.clear();
        scene.ForEachObject([&](GameObject* o) { live.push_back(o); });
    };
    for (int i = 0; i < 12; ++i) scene.CreateObject(names[pick(names.size())]);
    refresh();
    for (int step = 0; step < 600; ++step) {
        GameObject* o = live.empty() ? nullptr : live[pick(live.size())];
        // With an empty map there is no object to act on, so the step falls to case 0, which does
        // not use it and puts a new root into the scene.
        switch (o ? pick(8) : 0) {
            case 0: {
                GameObject* parent = live.empty() || pick(3) == 0 ? nullptr : live[pick(live.size())];
                scene.CreateObject(names[pick(names.size())], parent ? parent->transform() : nullptr);
                break;
            }
            case 1: o->SetName(names[pick(names.size())]); break;
            case 2: o->SetActive(!o->activeSelf()); break;
            case 3: {
                // One time in three the object becomes a root. Otherwise the pick excludes neither
                // the object itself nor its descendants, so SetParent is also called with parents
                // that would close a loop.
                GameObject* parent = pick(3) == 0 ? nullptr : live[pick(live.size())];
                o->transform()->SetParent(parent ? parent->transform() : nullptr);
                break;
            }
            case 4: o->transform()->SetSiblingIndex(static_cast<int>(pick(4))); break;
            case 5:  // copies of live subtrees, until the map holds a few hundred objects
                // The limit is tested before copying, so one large subtree can still carry the
                // count past 300. The copy may also be placed under the very object it is copied
                // from.
                if (live.size() < 300) scene.Instantiate(pick(2) ? templ : o, pick(2) ? o->transform() : nullptr);
                break;
            case 6:
                scene.Destroy(o);
                // Half the time no frame follows, so objects waiting to be freed stay in the map
                // and take part in later renames, moves and copies.
                if (pick(2)) scene.Frame(kFrameAt60);
                break;
            case 7: scene.Frame(kFrameAt60); break;
        }
        refresh();
        for (const std::string& name : names) {
            SCOPED_TRACE("step " + std::to_string(step) + ", name " + name);
            // An ASSERT ends the test at the first disagreement; later steps would only repeat the
            // same fault under other names.
            ASSERT_EQ(scene.Find(name), FirstActiveInWalk(scene, name));
        }
    }
}

}  // namespace
}  // namespace fi::testing
