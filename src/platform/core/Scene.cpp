#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/store/MemoryPreferencesStore.h"

namespace fi {

namespace {
Scene* g_current = nullptr;
}  // namespace

bool Scene::ByOrder(const Behaviour* a, const Behaviour* b) {
    int oa = a->type().executionOrder, ob = b->type().executionOrder;
    if (oa != ob) return oa < ob;
    return a->sequence_ < b->sequence_;
}

double CurrentGameTime() { return g_current ? g_current->time() : 0.0; }
int64_t CurrentFrame() { return g_current ? g_current->frameCount() : 0; }

Scene::Scene() : fallbackPrefs_(std::make_unique<MemoryPreferencesStore>()) {
    prefs = fallbackPrefs_.get();
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    routines_.Clear();  // while every object a routine may hold is still there
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

// ---------------------------------------------------------------- objects

GameObject* Scene::NewObject(std::string name, const GameObject* namesake) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject* obj = objects_.back().get();
    obj->objectSlot_ = static_cast<uint32_t>(objects_.size() - 1);
    HierarchyChanged();
    if (namesake && namesake->scene_ == this) names_.AddBeside(obj, namesake);
    else names_.Add(obj);
    return obj;
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    GameObject* obj = NewObject(name);
    if (parent) {
        obj->transform_.parent_ = parent;
        parent->children_.push_back(&obj->transform_);
        obj->template_ = parent->gameObject()->template_;
    } else {
        PushRoot(obj);
    }
    obj->RefreshActiveInHierarchy();
    return obj;
}

GameObject* Scene::CreateTemplate(const std::string& name) {
    GameObject* obj = NewObject(name);
    obj->template_ = true;
    templates_.push_back(obj);
    return obj;
}

const std::vector<GameObject*>& Scene::roots() const {
    CloseRootGaps();
    return roots_;
}

void Scene::PushRoot(GameObject* obj) {
    obj->rootSlot_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(obj);
}

void Scene::CloseRootGaps() const {
    if (rootGaps_ == 0) return;
    roots_.erase(std::remove(roots_.begin(), roots_.end(), nullptr), roots_.end());
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootSlot_ = static_cast<uint32_t>(i);
    rootGaps_ = 0;
}

int Scene::RootIndexOf(const GameObject* obj) const {
    if (obj->rootSlot_ == GameObject::kNotARoot) return 0;
    CloseRootGaps();
    return static_cast<int>(obj->rootSlot_);
}

void Scene::MoveRoot(GameObject* obj, int index) {
    HierarchyChanged();
    if (obj->rootSlot_ == GameObject::kNotARoot) return;
    CloseRootGaps();
    // Where it lands once taken out and put back at `index`; only the roots in between move a step.
    const auto from = static_cast<long>(obj->rootSlot_);
    const auto to = static_cast<long>(std::clamp(index, 0, static_cast<int>(roots_.size()) - 1));
    const auto first = roots_.begin();
    if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
    else if (to < from) std::rotate(first + to, first + from, first + from + 1);
    for (long i = std::min(from, to); i <= std::max(from, to); ++i) roots_[static_cast<size_t>(i)]->rootSlot_ = static_cast<uint32_t>(i);
}

void Scene::AddRoot(GameObject* obj) {
    HierarchyChanged();
    if (obj->template_) return;
    PushRoot(obj);
}

void Scene::RemoveRoot(GameObject* obj) {
    HierarchyChanged();
    if (obj->rootSlot_ == GameObject::kNotARoot) return;
    roots_[obj->rootSlot_] = nullptr;
    obj->rootSlot_ = GameObject::kNotARoot;
    ++rootGaps_;
    while (!roots_.empty() && !roots_.back()) {
        roots_.pop_back();
        --rootGaps_;
    }
    if (rootGaps_ * 2 > roots_.size()) CloseRootGaps();
}

namespace {
// Plain recursion rather than a std::function: Find is called from game code every frame and must
// not allocate.
GameObject* FindActive(GameObject* o, const std::string& name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (Transform* c : o->transform()->children())
        if (GameObject* found = FindActive(c->gameObject(), name)) return found;
    return nullptr;
}

void Walk(GameObject* o, const std::function<void(GameObject*)>& fn) {
    fn(o);
    for (Transform* c : o->transform()->children()) Walk(c->gameObject(), fn);
}

int Depth(const GameObject* o) {
    int depth = 0;
    for (const Transform* p = o->transform()->parent(); p; p = p->parent()) ++depth;
    return depth;
}

const GameObject* ParentOf(const GameObject* o) {
    const Transform* p = o->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Which of two siblings comes first in their list (of children, or the roots).
template <class List, class Item>
bool FirstOfTwo(const List& list, const Item* a, const Item* b) {
    for (const auto* item : list) {
        if (item == a) return true;
        if (item == b) return false;
    }
    return false;
}
}  // namespace

bool Scene::PrecedesInHierarchy(const GameObject* a, const GameObject* b) const {
    // Climb to the same depth: an ancestor comes before everything below it.
    const int depthA = Depth(a), depthB = Depth(b);
    for (int d = depthA; d > depthB; --d) a = ParentOf(a);
    for (int d = depthB; d > depthA; --d) b = ParentOf(b);
    if (a == b) return depthA < depthB;
    while (ParentOf(a) != ParentOf(b)) {
        a = ParentOf(a);
        b = ParentOf(b);
    }
    const GameObject* parent = ParentOf(a);
    if (!parent) return a->rootSlot_ < b->rootSlot_;  // empty places between them keep the order
    return FirstOfTwo(parent->transform()->children(), a->transform(), b->transform());
}

GameObject* Scene::Find(const std::string& name) const {
    // Active objects of the name, the first in hierarchy order winning: what a depth-first walk from
    // the roots would meet first. The index holds inactive ones and templates too; they are skipped.
    const std::vector<GameObject*>* named = names_.Named(name);
    if (!named) return nullptr;
    // Comparing places costs a walk up and along a list of siblings; among many active objects of
    // one name (the clones of a template) a walk from the roots that stops at the first is cheaper.
    constexpr int kCompared = 8;
    int active = 0;
    for (GameObject* o : *named) active += o->activeInHierarchy() ? 1 : 0;
    if (active > kCompared) {
        for (size_t i = 0; i < roots_.size(); ++i)
            if (GameObject* found = roots_[i] ? FindActive(roots_[i], name) : nullptr) return found;
        return nullptr;
    }
    GameObject* first = nullptr;
    for (GameObject* o : *named) {
        if (!o->activeInHierarchy()) continue;
        if (!first || PrecedesInHierarchy(o, first)) first = o;
    }
    return first;
}

void Scene::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (GameObject* r = roots_[i]) Walk(r, fn);
}

void Scene::OnComponentAdded(Component* c) {
    // The usual case is a component added to the object just made; on an older one the lists of
    // colliders, cameras and canvases are made again, to keep their order.
    RegisterComponent(c, !objects_.empty() && c->gameObject() == objects_.back().get());
}

void Scene::RegisterComponent(Component* c, bool newest) {
    HierarchyChanged();
    const TypeInfo& type = c->type();
    if (type.isBehaviour) {
        auto* b = static_cast<Behaviour*>(c);
        b->sequence_ = nextSequence_++;
        added_.push_back(b);
        if (begun_ && c->gameObject()->activeInHierarchy()) ActivateBehaviour(b);
    }
    if (type.isTicking) AddTicking(static_cast<TickingComponent*>(c));
    if (type.hasReferences) referencing_.push_back(c);
    if (newest) physics_.AddedToNewestObject(c);
    else if (GameObject::IsA<Collider>(*c) || GameObject::IsA<Camera>(*c)) physics_.CollidersChanged();
    if (GameObject::IsA<Canvas>(*c)) {
        if (newest && canvasesKnown_) canvases_.push_back(static_cast<Canvas*>(c));
        else canvasesKnown_ = false;
    }
    if (GameObject::IsA<InputSurface>(*c)) inputSurfacesKnown_ = false;
}

const std::vector<Canvas*>& Scene::canvases() const {
    if (canvasesKnown_) return canvases_;
    canvases_.clear();
    for (auto& obj : objects_)
        if (obj)
            for (auto& c : obj->components_)
                if (GameObject::IsA<Canvas>(*c)) canvases_.push_back(static_cast<Canvas*>(c.get()));
    canvasesKnown_ = true;
    return canvases_;
}

const std::vector<GameObject*>& Scene::inputSurfaces() const {
    if (inputSurfacesKnown_) return inputSurfaces_;
    inputSurfaces_.clear();
    for (auto& obj : objects_)
        if (obj && obj->GetComponent<InputSurface>()) inputSurfaces_.push_back(obj.get());
    inputSurfacesKnown_ = true;
    return inputSurfaces_;
}

void Scene::ActivateBehaviour(Behaviour* b) {
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
    }
    if (b->enabled_ && !b->wasActiveAndEnabled_ && b->gameObject()->activeInHierarchy()) {
        b->wasActiveAndEnabled_ = true;
        b->OnEnable();
    }
}

void Scene::OnActiveChanged(GameObject* obj) {
    // What the frame visits follows the object's state now; a nested switch of the same object
    // settles the lists again itself.
    bool startable = false;
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        const TypeInfo& type = c->type();
        if (type.isTicking) ListTicking(static_cast<TickingComponent*>(c), obj->activeInHierarchy());
        if (!type.isBehaviour) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->started_) startable = true;
        ListForPasses(b, obj->activeInHierarchy() && !b->destroyed_);
    }
    // Only an object switched on with a behaviour that has not started yet can bring a Start due.
    if (startable && obj->activeInHierarchy()) startsMayBeDue_ = true;
    if (!begun_) return;
    // By index: an Awake or OnEnable may add components to this object. The state is read for each
    // behaviour, since one of them may switch the object again.
    // The class description says whether a component is a behaviour: a dynamic_cast per component
    // here was the largest cost of factories switching their stock markers on and off.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (!c->type().isBehaviour) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (b->destroyed_) continue;
        bool active = obj->activeInHierarchy();
        if (active) {
            ActivateBehaviour(b);
        } else {
            if (b->wasActiveAndEnabled_) {
                b->wasActiveAndEnabled_ = false;
                b->OnDisable();
            }
            if (b->startedRoutine_) routines_.StopRoutines(b);  // routines of an object end when it is deactivated
        }
    }
}

void Scene::OnEnabledChanged(Behaviour* b) {
    startsMayBeDue_ = true;
    if (!begun_ || b->destroyed_) return;
    bool now = b->enabled_ && b->gameObject()->activeInHierarchy();
    if (now && !b->wasActiveAndEnabled_) {
        ActivateBehaviour(b);
    } else if (!now && b->wasActiveAndEnabled_) {
        b->wasActiveAndEnabled_ = false;
        b->OnDisable();
    }
}

namespace {
// What each original of an instanced subtree was copied to, sorted by the original's address: filled
// once per instancing and then only read, so a sorted list does what a hash map did without a node
// allocated per object and per component.
template <class T>
class CopyTable {
public:
    explicit CopyTable(const std::vector<std::pair<T*, T*>>& made) : entries_(made.begin(), made.end()) {
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return std::less<const T*>()(a.first, b.first); });
    }
    // The copy of `original`, or nullptr when it lies outside the subtree.
    T* CopyOf(const T* original) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), original,
                                   [](const Entry& e, const T* o) { return std::less<const T*>()(e.first, o); });
        return it != entries_.end() && it->first == original ? it->second : nullptr;
    }

private:
    using Entry = std::pair<const T*, T*>;
    std::vector<Entry> entries_;
};
}  // namespace

GameObject* Scene::CopySubtree(GameObject* original, Transform* parent,
                               std::vector<std::pair<GameObject*, GameObject*>>& map,
                               std::optional<std::string> rootName) {
    // Named as it is meant to stay: listing it under one name and moving it to another would look
    // up both.
    GameObject* copy = rootName ? NewObject(std::move(*rootName)) : NewObject(original->name, original);
    copy->tag = original->tag;
    copy->activeSelf_ = original->activeSelf_;
    copy->transform_.localPosition_ = original->transform_.localPosition();
    copy->transform_.localRotation_ = original->transform_.localRotation_;
    copy->transform_.localScale_ = original->transform_.localScale_;
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
    }
    map.emplace_back(original, copy);
    for (Transform* c : original->transform_.children()) CopySubtree(c->gameObject(), &copy->transform_, map);
    return copy;
}

GameObject* Scene::Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    std::vector<std::pair<GameObject*, GameObject*>> objMap;
    // The copy is hung under `parent` only once the whole subtree is copied: `parent` may lie inside
    // the original, and the copy must not copy itself.
    GameObject* copy = CopySubtree(original, nullptr, objMap, original->name + "(Clone)");
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
    } else {
        PushRoot(copy);
    }

    std::vector<std::pair<Component*, Component*>> pairs;
    for (auto& [src, dst] : objMap) {
        dst->components_.reserve(src->components_.size());
        for (auto& c : src->components_) {
            auto nc = c->type().create();
            nc->AttachTo(dst);
            pairs.emplace_back(c.get(), nc.get());
            dst->components_.push_back(std::move(nc));
        }
    }
    const CopyTable<GameObject> objects(objMap);
    const CopyTable<Component> components(pairs);
    auto remapObject = [&](GameObject* o) {
        GameObject* c = objects.CopyOf(o);
        return c ? c : o;
    };
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo& f : src->type().fields) {
            if (!f.serialized) continue;
            if (f.kind == FieldKind::Calls) {
                *f.calls(*dst) = *f.calls(*src);
                for (CallBinding& cb : *f.calls(*dst)) {
                    cb.target = remapObject(cb.target);
                    cb.arg.o = remapObject(cb.arg.o);
                }
                continue;
            }
            if (f.kind == FieldKind::Json) {
                *f.json(*dst) = *f.json(*src);
                continue;
            }
            size_t n = f.size(*src);
            f.resize(*dst, n);
            for (size_t i = 0; i < n; ++i) {
                FieldValue v = f.get(*src, i);
                if (auto* o = std::get_if<GameObject*>(&v)) v = remapObject(*o);
                else if (auto* t = std::get_if<Transform*>(&v)) {
                    if (*t) v = remapObject((*t)->gameObject())->transform();
                } else if (auto* c = std::get_if<Component*>(&v)) {
                    if (Component* copied = components.CopyOf(*c)) v = copied;
                }
                f.set(*dst, i, v);
            }
        }
    }
    // A copy made under a template belongs to that template.
    const bool underTemplate = parent && parent->gameObject()->template_;
    for (auto& [src, dst] : objMap) dst->template_ = underTemplate;
    // Register the components while the copies are still off (nothing wakes yet), as the newest
    // objects in the order they were made; then wake what is active, parents first.
    for (auto& [src, dst] : objMap) dst->activeInHierarchy_ = false;
    for (auto& [src, dst] : pairs) RegisterComponent(dst, true);
    copy->RefreshActiveInHierarchy();
    return copy;
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    if (delay > 0) {
        delayedDestroy_.push_back({obj, time() + delay});
        return;
    }
    toDestroy_.push_back(obj);
}

// ---------------------------------------------------------------- frame

void Scene::MergeAddedBehaviours() {
    if (added_.empty()) return;
    std::sort(added_.begin(), added_.end(), ByOrder);
    size_t mid = behaviours_.size();
    behaviours_.insert(behaviours_.end(), added_.begin(), added_.end());
    std::inplace_merge(behaviours_.begin(), behaviours_.begin() + static_cast<long>(mid), behaviours_.end(), ByOrder);
    added_.clear();
    RebuildPassLists();
}

void Scene::RebuildPassLists() {
    startsMayBeDue_ = true;
    unstarted_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    for (Behaviour* b : behaviours_) {
        b->merged_ = true;
        if (!b->started_ && !b->destroyed_) unstarted_.push_back(b);
        b->passListed_ = b->owner_->activeInHierarchy_ && !b->destroyed_;
        if (!b->passListed_) continue;
        if (b->type().hasFixedUpdate) fixedUpdaters_.push_back(b);
        if (b->type().hasUpdate) updaters_.push_back(b);
    }
    passListChanged_ = true;
}

void Scene::ListForPasses(Behaviour* b, bool active) {
    // Behaviours not merged yet are listed by the merge.
    if (!b->merged_ || b->passListed_ == active) return;
    b->passListed_ = active;
    const TypeInfo& type = b->type();
    for (auto [list, has] : {std::pair{&fixedUpdaters_, type.hasFixedUpdate}, std::pair{&updaters_, type.hasUpdate}}) {
        if (!has) continue;
        auto at = std::lower_bound(list->begin(), list->end(), b, ByOrder);
        if (active) list->insert(at, b);
        else if (at != list->end() && *at == b) list->erase(at);
        passListChanged_ = true;
    }
}

void Scene::RunPass(const std::vector<Behaviour*>& list, void (Behaviour::*call)()) {
    // In execution order. A call may switch objects on or off, which lists or unlists their
    // behaviours: one switched on later in the order still runs this frame, and the pass goes on
    // after the current one, found again by order.
    for (size_t i = 0; i < list.size();) {
        Behaviour* b = list[i];
        passListChanged_ = false;
        if (b->started_ && Runs(b)) (b->*call)();
        if (!passListChanged_) {
            ++i;
            continue;
        }
        i = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), b, ByOrder) - list.begin());
    }
}

void Scene::Begin() {
    if (begun_) return;
    begun_ = true;
    MergeAddedBehaviours();
    for (Behaviour* b : behaviours_)
        if (b->gameObject()->activeInHierarchy()) ActivateBehaviour(b);
}

void Scene::RunStarts() {
    MergeAddedBehaviours();
    if (!startsMayBeDue_ || unstarted_.empty()) return;
    startsMayBeDue_ = false;  // a Start below that switches something on sets it again
    // The list does not change during the pass: behaviours added by a Start wait for the next merge.
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Behaviour* b = unstarted_[i];
        if (!b->started_ && Runs(b)) {
            b->started_ = true;
            b->Start();
        }
    }
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                    [](const Behaviour* b) { return b->started_ || b->destroyed_; }),
                     unstarted_.end());
}

void Scene::RunFixedSteps(int64_t deltaNanos) {
    // Whole microseconds: the float setting (0.1f is 0.100000001) must not drift against frame times.
    const int64_t step = std::llround(static_cast<double>(fixedDeltaTime) * 1e6) * 1000;
    if (step <= 0) return;
    fixedAccumulator_ += deltaNanos;
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < maxCatchUpSteps) {
        inFixedStep_ = true;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep();
        RunPass(fixedUpdaters_, &Behaviour::FixedUpdate);
        inFixedStep_ = false;
        fixedAccumulator_ -= step;
        ++fixedStepCount_;
        ++steps;
    }
    if (steps == maxCatchUpSteps && fixedAccumulator_ >= step) fixedAccumulator_ %= step;  // drop what cannot catch up
}

void Scene::RunUpdates() {
    RunPass(updaters_, &Behaviour::Update);
}

void Scene::Frame(int64_t deltaNanos) {
    MakeCurrent();  // before Begin: Awake may use the free functions
    if (!begun_) Begin();
    ++frameCount_;
    timeNanos_ += deltaNanos;
    deltaTime_ = static_cast<float>(static_cast<double>(deltaNanos) * 1e-9);
    RunStarts();
    RunFixedSteps(deltaNanos);
    pointers_.RunInput();
    RunUpdates();
    routines_.RunRoutines();
    routines_.RunInvokes();
    RunTicking(deltaTime_);
    if (serviceTick) serviceTick(deltaTime_);
    RunDestruction();
    pointers_.EndInputFrame();
}

void Scene::SetApplicationPaused(bool paused) {
    // No merge here: a pause may arrive while a pass walks the sorted list, which must not be
    // reordered under it. Behaviours added this frame are told after the others.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b->destroyed_ && b->gameObject()->activeInHierarchy()) b->OnApplicationPause(paused);
    }
    for (size_t i = 0; i < added_.size(); ++i) {
        Behaviour* b = added_[i];
        if (!b->destroyed_ && b->gameObject()->activeInHierarchy()) b->OnApplicationPause(paused);
    }
}

void Scene::AddTicking(TickingComponent* t) {
    t->tickOrder_ = nextTickOrder_++;
    if (t->CanSleep()) WakeEffect(t);
    else ListTicking(t, t->gameObject()->activeInHierarchy());
}

void Scene::ListTicking(TickingComponent* t, bool active) {
    if (t->CanSleep()) {
        if (!active) {
            UnlistEffect(t);
        } else if (t->awake_ && !t->listed_) {
            // Asleep while its object was off if it had nothing left to do by then.
            if (t->Idle()) t->awake_ = false;
            else ListEffect(t);
        }
        return;
    }
    if (t->listed_ == active) return;
    t->listed_ = active;
    tickingChanged_ = true;
    auto byOrder = [](const TickingComponent* a, uint64_t order) { return a->tickOrder_ < order; };
    auto at = std::lower_bound(ticking_.begin(), ticking_.end(), t->tickOrder_, byOrder);
    if (active) ticking_.insert(at, t);
    else if (at != ticking_.end() && *at == t) ticking_.erase(at);
}

void Scene::WakeEffect(TickingComponent* t) {
    t->awake_ = true;
    if (!t->listed_ && t->gameObject()->activeInHierarchy()) ListEffect(t);
}

void Scene::ListEffect(TickingComponent* t) {
    t->listed_ = true;
    t->effectIndex_ = static_cast<int>(effects_.size());
    effects_.push_back(t);
}

void Scene::UnlistEffect(TickingComponent* t) {
    if (!t->listed_) return;
    const auto i = static_cast<size_t>(t->effectIndex_);
    t->listed_ = false;
    t->effectIndex_ = -1;
    effects_[i] = effects_.back();
    effects_.pop_back();
    if (i < effects_.size()) effects_[i]->effectIndex_ = static_cast<int>(i);
}

void TickingComponent::WakeUp() {
    if (Scene* s = scene()) s->WakeEffect(this);
}

void Scene::RunTicking(float dt) {
    // In creation order. A tick may switch objects on or off (an animator's "active" track): one
    // switched on that comes later in the order still ticks this frame, as do the rest after the
    // current one, found again by order when the list changed under it.
    for (size_t i = 0; i < ticking_.size();) {
        TickingComponent* t = ticking_[i];
        const uint64_t order = t->tickOrder_;
        tickingChanged_ = false;
        if (t->gameObject()->activeInHierarchy()) t->Tick(dt);
        if (!tickingChanged_) {
            ++i;
            continue;
        }
        i = static_cast<size_t>(std::upper_bound(ticking_.begin(), ticking_.end(), order,
                                                 [](uint64_t o, const TickingComponent* a) { return o < a->tickOrder_; }) -
                                ticking_.begin());
    }
    // Effects tick in no particular order: each one's tick changes only itself. One with nothing
    // left to do leaves the list, its place taken by the last one, which is visited next.
    for (size_t i = 0; i < effects_.size();) {
        TickingComponent* t = effects_[i];
        if (t->gameObject()->activeInHierarchy()) t->Tick(dt);
        if (!t->Idle()) {
            ++i;
            continue;
        }
        t->awake_ = false;
        UnlistEffect(t);
    }
}

// ---------------------------------------------------------------- destruction

void Scene::DestroyNow(GameObject* obj) {
    // Children first, so every behaviour sees its parent still there.
    std::vector<Transform*> kids = obj->transform_.children();
    for (Transform* k : kids) DestroyNow(k->gameObject());
    for (size_t i = 0; i < obj->components_.size(); ++i)  // by index: OnDestroy may add components
        if (Component* c = obj->components_[i].get(); c->type().isBehaviour) {
            auto* b = static_cast<Behaviour*>(c);
            if (b->awoken_) b->OnDestroy();
            b->destroyed_ = true;
            if (b->startedRoutine_) routines_.StopRoutines(b);
            if (b->invoked_) routines_.CancelInvoke(b, nullptr);
        }
}

void Scene::RunDestruction() {
    for (auto& d : delayedDestroy_)
        if (d.obj && time() + RoutineScheduler::kWaitSlack >= d.due) {  // not put off by rounding
            toDestroy_.push_back(d.obj);
            d.obj = nullptr;
        }
    delayedDestroy_.erase(std::remove_if(delayedDestroy_.begin(), delayedDestroy_.end(),
                                         [](const DelayedDestroy& d) { return d.obj == nullptr; }),
                          delayedDestroy_.end());
    if (toDestroy_.empty()) return;
    std::vector<GameObject*> batch;
    batch.swap(toDestroy_);
    std::vector<GameObject*> doomed;
    for (GameObject* obj : batch) {
        if (obj->destroyed_) continue;
        obj->SetActive(false);
        std::function<void(GameObject*)> mark = [&](GameObject* o) {
            o->destroyed_ = true;
            doomed.push_back(o);
            for (Transform* c : o->transform_.children()) mark(c->gameObject());
        };
        DestroyNow(obj);
        mark(obj);
        obj->transform_.Detach();
        RemoveRoot(obj);
        auto tit = std::find(templates_.begin(), templates_.end(), obj);
        if (tit != templates_.end()) templates_.erase(tit);
    }
    // Drop every reference the scheduler holds, then free the objects.
    auto dead = [](const Component* c) { return c->gameObject()->destroyed_; };
    std::vector<Behaviour*> gone;
    for (GameObject* o : doomed)
        for (auto& c : o->components_)
            if (c->type().isBehaviour) gone.push_back(static_cast<Behaviour*>(c.get()));
    for (std::vector<Behaviour*>* list : {&behaviours_, &unstarted_, &fixedUpdaters_, &updaters_}) EraseGone(*list, gone);
    added_.erase(std::remove_if(added_.begin(), added_.end(), dead), added_.end());
    // Switched off above, so they left the frame's lists; an OnDestroy may have switched one on again.
    ticking_.erase(std::remove_if(ticking_.begin(), ticking_.end(), dead), ticking_.end());
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), dead), effects_.end());
    for (size_t i = 0; i < effects_.size(); ++i) effects_[i]->effectIndex_ = static_cast<int>(i);
    // The kept lists lose what went, in place: what stays keeps its order, and nothing is collected
    // again from every object.
    bool collidersGone = false, canvasesGone = false, surfacesGone = false;
    for (GameObject* o : doomed)
        for (auto& c : o->components_) {
            collidersGone |= GameObject::IsA<Collider>(*c) || GameObject::IsA<Camera>(*c);
            canvasesGone |= GameObject::IsA<Canvas>(*c);
            surfacesGone |= GameObject::IsA<InputSurface>(*c);
        }
    if (collidersGone) physics_.ForgetDestroyed();
    if (canvasesGone && canvasesKnown_) canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), dead), canvases_.end());
    if (surfacesGone && inputSurfacesKnown_)
        inputSurfaces_.erase(std::remove_if(inputSurfaces_.begin(), inputSurfaces_.end(),
                                            [](const GameObject* o) { return o->destroyed_; }),
                             inputSurfaces_.end());
    pointers_.ForgetDestroyed();
    for (auto& d : delayedDestroy_)
        if (d.obj && d.obj->destroyed_) d.obj = nullptr;
    // An OnDestroy above may have asked again for an object that went in this batch.
    toDestroy_.erase(std::remove_if(toDestroy_.begin(), toDestroy_.end(), [](const GameObject* o) { return o->destroyed_; }),
                     toDestroy_.end());
    routines_.ForgetDestroyed();
    ForgetReferencesToDestroyed();
    // Bumped last, after every OnDisable and OnDestroy: nothing kept by this version may point at
    // an object freed below.
    HierarchyChanged();
    FreeObjects(doomed);
}

void Scene::EraseGone(std::vector<Behaviour*>& list, const std::vector<Behaviour*>& gone) {
    // The lists are in execution order, so a few are found by search; many go in one pass.
    constexpr size_t kSearched = 32;
    if (gone.size() > kSearched) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Behaviour* b) { return b->gameObject()->destroyed_; }),
                   list.end());
        return;
    }
    for (Behaviour* b : gone) {
        auto it = std::lower_bound(list.begin(), list.end(), b, ByOrder);
        if (it != list.end() && *it == b) list.erase(it);
    }
}

void Scene::FreeObjects(const std::vector<GameObject*>& doomed) {
    // A freed object leaves a hole in the list of objects, which keeps creation order; the holes are
    // closed up once they are half of it, so freeing costs what is freed.
    for (GameObject* o : doomed) {
        names_.Remove(o);
        objects_[o->objectSlot_].reset();
    }
    holes_ += doomed.size();
    while (!objects_.empty() && !objects_.back()) {
        objects_.pop_back();
        --holes_;
    }
    if (holes_ * 2 <= objects_.size()) return;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->objectSlot_ = static_cast<uint32_t>(i);
    holes_ = 0;
}

// A destroyed object reads as missing wherever a reference to it survives: every object reference,
// transform reference and component reference in the reflected fields (and click bindings) of the
// objects that stay is set to null before the destroyed ones are freed. Pointers to objects freed in
// an earlier batch were cleared then, so every pointer met here is to a live or a doomed object.
void Scene::ForgetReferencesToDestroyed() {
    auto gone = [](const GameObject* o) { return o != nullptr && o->destroyed_; };
    // Only components of classes with reference fields can point at another object; the scene keeps
    // them in a list of their own, so the rest of the scene is not visited.
    referencing_.erase(std::remove_if(referencing_.begin(), referencing_.end(),
                                      [](const Component* c) { return c->gameObject()->destroyed_; }),
                       referencing_.end());
    for (Component* c : referencing_) {
        for (const FieldInfo& f : c->type().fields) {
            if (f.kind == FieldKind::Calls) {
                for (CallBinding& cb : *f.calls(*c)) {
                    if (gone(cb.target)) cb.target = nullptr;
                    if (gone(cb.arg.o)) cb.arg.o = nullptr;
                }
                continue;
            }
            if (f.kind != FieldKind::Object && f.kind != FieldKind::Transform && f.kind != FieldKind::Component) continue;
            const size_t n = f.size(*c);
            for (size_t i = 0; i < n; ++i) {
                const FieldValue v = f.get(*c, i);
                if (auto* o = std::get_if<GameObject*>(&v); o && gone(*o)) {
                    f.set(*c, i, FieldValue{static_cast<GameObject*>(nullptr)});
                } else if (auto* t = std::get_if<Transform*>(&v); t && *t && gone((*t)->gameObject())) {
                    f.set(*c, i, FieldValue{static_cast<Transform*>(nullptr)});
                } else if (auto* p = std::get_if<Component*>(&v); p && *p && gone((*p)->gameObject())) {
                    f.set(*c, i, FieldValue{static_cast<Component*>(nullptr)});
                }
            }
        }
    }
}

// ---------------------------------------------------------------- free functions

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Scene::current()->Instantiate(original, parent);
}
void Destroy(GameObject* obj, float delay) { Scene::current()->Destroy(obj, delay); }
PreferencesStore& PlayerPrefs() { return *Scene::current()->prefs; }
namespace Time {
float deltaTime() { return Scene::current()->deltaTime(); }
float fixedDeltaTime() { return Scene::current()->fixedDeltaTime; }
double time() { return Scene::current()->time(); }
int64_t frameCount() { return Scene::current()->frameCount(); }
}  // namespace Time

}  // namespace fi
