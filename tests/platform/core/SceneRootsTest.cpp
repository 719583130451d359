// The scene's roots keep their order through every change that makes, takes out or moves a root:
// hierarchy order decides which of two equal names Find returns, the update order and the draw order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/Frames.h"

namespace fi::testing {
namespace {

// Depth first through the children, as Find reads a root's subtree.
GameObject* FirstInSubtree(GameObject* o, const std::string& name) {
    if (o->name == name) return o;
    for (Transform* c : o->transform()->children())
        if (GameObject* found = FirstInSubtree(c->gameObject(), name)) return found;
    return nullptr;
}

// Random changes to a map of roots, each checked against a plain list of the roots in order: new
// roots, instances, roots hung under another object and taken back out, moves to any index
// (including past either end), and destruction (several roots in one frame, so the list has gaps).
TEST(SceneRoots, KeepTheirOrderThroughRandomChanges) {
    std::mt19937 random(6);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    Scene scene;
    GameObject* depot = scene.CreateTemplate("Depot");
    scene.CreateObject("Crane", depot->transform());
    std::vector<GameObject*> model;   // the roots, in the order the scene must keep
    std::vector<GameObject*> hung;    // former roots now under another object
    std::vector<GameObject*> doomed;  // destroyed this frame: roots until the frame ends
    auto isDoomed = [&](GameObject* o) { return std::find(doomed.begin(), doomed.end(), o) != doomed.end(); };
    const std::vector<std::string> names = {"Port", "Town", "Route"};
    for (int step = 0; step < 2000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const size_t what = model.empty() ? 0 : pick(7);
        if (what == 0) {
            model.push_back(scene.CreateObject(names[pick(names.size())]));
        } else if (what == 1) {
            model.push_back(scene.Instantiate(depot));
        } else if (what == 2 && model.size() > 1) {  // hung under another root's subtree
            const size_t i = pick(model.size());
            GameObject* o = model[i];
            GameObject* under = model[(i + 1 + pick(model.size() - 1)) % model.size()];
            if (isDoomed(o) || isDoomed(under)) continue;
            o->transform()->SetParent(under->transform());
            model.erase(model.begin() + static_cast<long>(i));
            hung.push_back(o);
        } else if (what == 3 && !hung.empty()) {  // a root again, last
            const size_t i = pick(hung.size());
            GameObject* o = hung[i];
            hung.erase(hung.begin() + static_cast<long>(i));
            o->transform()->SetParent(nullptr);
            model.push_back(o);
        } else if (what == 4) {  // moved, by an index that may lie outside the list
            const size_t i = pick(model.size());
            GameObject* o = model[i];
            const int index = static_cast<int>(pick(model.size() + 4)) - 2;
            o->transform()->SetSiblingIndex(index);
            model.erase(model.begin() + static_cast<long>(i));
            const int at = std::clamp(index, 0, static_cast<int>(model.size()));
            model.insert(model.begin() + at, o);
        } else if (what == 5) {  // destroyed at the end of the frame, with what hangs under it
            GameObject* o = model[pick(model.size())];
            if (isDoomed(o)) continue;
            scene.Destroy(o);
            doomed.push_back(o);
            hung.erase(std::remove_if(hung.begin(), hung.end(),
                                      [&](GameObject* h) { return h->transform()->IsChildOf(o->transform()); }),
                       hung.end());
        } else if (what == 6) {  // several roots may go in one frame, leaving gaps in the list
            model.erase(std::remove_if(model.begin(), model.end(), isDoomed), model.end());
            scene.Frame(kFrameAt60);
            doomed.clear();
        }
        ASSERT_EQ(scene.roots(), model);
        const size_t probe = model.empty() ? 0 : pick(model.size());
        if (!model.empty()) {
            EXPECT_EQ(model[probe]->transform()->GetSiblingIndex(), static_cast<int>(probe));
        }
        for (const std::string& name : names) {
            GameObject* first = nullptr;
            for (size_t i = 0; i < model.size() && !first; ++i) first = FirstInSubtree(model[i], name);
            ASSERT_EQ(scene.Find(name), first) << name;
        }
    }
}

// A root taken out leaves the next roots where they were for everything that reads their order,
// before and after the list is read in full.
TEST(SceneRoots, TakingRootsOutKeepsTheOthersInOrder) {
    Scene scene;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 9; ++i) roots.push_back(scene.CreateObject(i % 2 ? "Port" : "Town"));
    GameObject* holder = roots[8];
    for (int i : {1, 4, 5}) roots[static_cast<size_t>(i)]->transform()->SetParent(holder->transform());
    // The first remaining Port is roots[3]; nothing has read the whole list yet.
    EXPECT_EQ(scene.Find("Port"), roots[3]);
    EXPECT_EQ(roots[6]->transform()->GetSiblingIndex(), 3);
    roots[7]->transform()->SetAsFirstSibling();
    EXPECT_EQ(scene.roots(), (std::vector<GameObject*>{roots[7], roots[0], roots[2], roots[3], roots[6], roots[8]}));
    EXPECT_EQ(scene.Find("Port"), roots[7]);
    roots[7]->transform()->SetParent(holder->transform());
    roots[0]->transform()->SetParent(holder->transform());
    EXPECT_EQ(scene.Find("Port"), roots[3]);
    EXPECT_EQ(scene.Find("Town"), roots[2]);
    EXPECT_EQ(roots[8]->transform()->GetSiblingIndex(), 3);
}

}  // namespace
}  // namespace fi::testing
