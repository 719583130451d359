#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <cassert>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/store/MemoryPreferencesStore.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"

namespace fi {

namespace {
Scene* g_current = nullptr;
constexpr double kWaitSlack = 1e-6;  // a 1/60 s wait at 60 frames per second ends every frame

}  // namespace

bool Scene::ByOrder(const Behaviour* a, const Behaviour* b) {
    int oa = a->type().executionOrder, ob = b->type().executionOrder;
    if (oa != ob) return oa < ob;
    return a->sequence_ < b->sequence_;
}

double CurrentGameTime() { return g_current ? g_current->time() : 0.0; }
int64_t CurrentFrame() { return g_current ? g_current->frameCount() : 0; }

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Scene::Scene() : fallbackPrefs_(std::make_unique<MemoryPreferencesStore>()) {
    prefs = fallbackPrefs_.get();
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

GameObject* Scene::NewObject(const std::string& name) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, name)));
    return objects_.back().get();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    GameObject* obj = NewObject(name);
    if (parent) {
        obj->transform_.parent_ = parent;
        parent->children_.push_back(&obj->transform_);
        obj->template_ = parent->gameObject()->template_;
    } else {
        roots_.push_back(obj);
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

int Scene::RootIndexOf(const GameObject* obj) const {
    auto it = std::find(roots_.begin(), roots_.end(), obj);
    return it == roots_.end() ? 0 : static_cast<int>(it - roots_.begin());
}

void Scene::MoveRoot(GameObject* obj, int index) {
    auto it = std::find(roots_.begin(), roots_.end(), obj);
    if (it == roots_.end()) return;
    roots_.erase(it);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, obj);
}

void Scene::AddRoot(GameObject* obj) {
    if (obj->template_) return;
    roots_.push_back(obj);
}

void Scene::RemoveRoot(GameObject* obj) {
    auto it = std::find(roots_.begin(), roots_.end(), obj);
    if (it != roots_.end()) roots_.erase(it);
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
}  // namespace

GameObject* Scene::Find(const std::string& name) const {
    for (GameObject* r : roots_)
        if (GameObject* found = FindActive(r, name)) return found;
    return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject*)>& fn) const {
    for (GameObject* r : roots_) Walk(r, fn);
}

void Scene::OnComponentAdded(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->sequence_ = nextSequence_++;
        added_.push_back(b);
        if (begun_ && c->gameObject()->activeInHierarchy()) ActivateBehaviour(b);
    }
    if (auto* t = dynamic_cast<TickingComponent*>(c)) ticking_.push_back(t);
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
    startsMayBeDue_ = true;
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
            StopRoutines(b);  // routines of an object end when it is deactivated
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

GameObject* Scene::CopySubtree(GameObject* original, Transform* parent,
                               std::vector<std::pair<GameObject*, GameObject*>>& map) {
    GameObject* copy = NewObject(original->name);
    copy->tag = original->tag;
    copy->activeSelf_ = original->activeSelf_;
    copy->transform_.localPosition_ = original->transform_.localPosition_;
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
    GameObject* copy = CopySubtree(original, nullptr, objMap);
    copy->name = original->name + "(Clone)";
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
    } else {
        roots_.push_back(copy);
    }

    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<Component*, Component*>> pairs;
    for (auto& [src, dst] : objMap) {
        objects[src] = dst;
        for (auto& c : src->components_) {
            auto nc = c->type().create();
            nc->owner_ = dst;
            components[c.get()] = nc.get();
            pairs.emplace_back(c.get(), nc.get());
            dst->components_.push_back(std::move(nc));
        }
    }
    auto remapObject = [&](GameObject* o) {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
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
                    auto it = components.find(*c);
                    if (it != components.end()) v = it->second;
                }
                f.set(*dst, i, v);
            }
        }
    }
    // A copy made under a template belongs to that template.
    const bool underTemplate = parent && parent->gameObject()->template_;
    for (auto& [src, dst] : objMap) dst->template_ = underTemplate;
    // Register behaviours and ticking components, then wake what is active, parents first.
    for (auto& [src, dst] : pairs) {
        if (auto* b = dynamic_cast<Behaviour*>(dst)) {
            b->sequence_ = nextSequence_++;
            added_.push_back(b);
        }
        if (auto* t = dynamic_cast<TickingComponent*>(dst)) ticking_.push_back(t);
    }
    for (auto& [src, dst] : objMap) dst->activeInHierarchy_ = false;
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
        if (!b->started_ && !b->destroyed_) unstarted_.push_back(b);
        if (b->type().hasFixedUpdate) fixedUpdaters_.push_back(b);
        if (b->type().hasUpdate) updaters_.push_back(b);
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
        for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Behaviour* b = fixedUpdaters_[i];
            if (b->started_ && Runs(b)) b->FixedUpdate();
        }
        inFixedStep_ = false;
        fixedAccumulator_ -= step;
        ++fixedStepCount_;
        ++steps;
    }
    if (steps == maxCatchUpSteps && fixedAccumulator_ >= step) fixedAccumulator_ %= step;  // drop what cannot catch up
}

void Scene::RunUpdates() {
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Behaviour* b = updaters_[i];
        if (b->started_ && Runs(b)) b->Update();
    }
}

void Scene::Frame(int64_t deltaNanos) {
    MakeCurrent();  // before Begin: Awake may use the free functions
    if (!begun_) Begin();
    ++frameCount_;
    timeNanos_ += deltaNanos;
    deltaTime_ = static_cast<float>(static_cast<double>(deltaNanos) * 1e-9);
    RunStarts();
    RunFixedSteps(deltaNanos);
    RunInput();
    RunUpdates();
    RunRoutines();
    RunInvokes();
    RunTicking(deltaTime_);
    if (serviceTick) serviceTick(deltaTime_);
    RunDestruction();
    EndInputFrame();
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

void Scene::RunTicking(float dt) {
    for (size_t i = 0; i < ticking_.size(); ++i) {
        TickingComponent* t = ticking_[i];
        if (t->gameObject()->activeInHierarchy()) t->Tick(dt);
    }
}

// ---------------------------------------------------------------- routines and delayed calls

void Scene::StartRoutine(Behaviour* b, std::string_view name) {
    const RoutineInfo* info = b->type().FindRoutine(name);
    if (!info) {
        Log::Warning("StartCoroutine: " + b->type().name + " on \"" + b->gameObject()->name + "\" has no routine \"" +
                     std::string(name) + "\"");
        return;
    }
    StartRoutine(b, name, info->make(*b));
}

void Scene::StartRoutine(Behaviour* b, std::string_view name, Routine r) {
    // Like the engine this mirrors, a routine cannot start on an inactive object.
    if (!b->gameObject()->activeInHierarchy()) return;
    Routine::Handle h = r.Release();
    if (!h) return;
    const RoutineInfo* info = b->type().FindRoutine(name);
    if (info && info->name == name) routines_.push_back({b, &info->name, {}, h, false});
    else routines_.push_back({b, nullptr, std::string(name), h, false});
    size_t index = routines_.size() - 1;
    // The first part runs now and its wait reads this scene's clock, even when called from outside
    // a frame while another scene is current.
    Scene* previous = g_current;
    g_current = this;
    h.resume();  // runs up to its first wait
    g_current = previous;
    RoutineEntry& e = routines_[index];
    if (e.handle.done() && !runningRoutines_) {
        e.handle.destroy();
        routines_.erase(routines_.begin() + static_cast<long>(index));
    }
}

void Scene::StopRoutine(Behaviour* b, std::string_view name) {
    for (auto& e : routines_)
        if (e.owner == b && !e.stopped && e.name() == name) e.stopped = true;
}

void Scene::StopRoutines(Behaviour* b) {
    for (auto& e : routines_)
        if (e.owner == b) e.stopped = true;
}

int Scene::RunningRoutineCount(const Behaviour* b, std::string_view name) const {
    int n = 0;
    for (auto& e : routines_)
        if (e.owner == b && !e.stopped && !e.handle.done() && e.name() == name) ++n;
    return n;
}

void Scene::ResumeIfDue(Routine::Handle h) {
    auto& p = h.promise();
    if (frameCount_ <= p.waitFrame) return;
    if (p.wait == WaitKind::Seconds && time() + kWaitSlack < p.waitUntil) return;
    p.wait = WaitKind::None;
    h.resume();
}

void Scene::RunRoutines() {
    runningRoutines_ = true;
    // Routines started during this pass wait at least until the next frame, so a plain index walk
    // over the growing list is enough.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped || routines_[i].handle.done()) continue;
        ResumeIfDue(routines_[i].handle);  // by value: the body may start routines and grow the list
    }
    runningRoutines_ = false;
    // Reap finished and stopped routines.
    size_t out = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& e = routines_[i];
        if (e.stopped || e.handle.done()) {
            e.handle.destroy();
        } else {
            // Never move an entry onto itself: a self-moved name comes out empty, and the routine
            // could then no longer be stopped by name.
            if (out != i) routines_[out] = std::move(e);
            ++out;
        }
    }
    routines_.resize(out);
}

void Scene::AddInvoke(Behaviour* b, std::string_view op, float seconds) {
    const OpInfo* info = b->type().FindOp(op);
    if (!info) {
        Log::Warning("Invoke: " + b->type().name + " on \"" + b->gameObject()->name + "\" has no operation \"" +
                     std::string(op) + "\"");
        return;
    }
    invokes_.push_back({b, info, time() + seconds, frameCount_, false});
}

void Scene::CancelInvoke(Behaviour* b, const std::string_view* op) {
    for (auto& e : invokes_)
        if (e.owner == b && (!op || e.op->name == *op)) e.cancelled = true;
}

bool Scene::IsInvoking(const Behaviour* b, std::string_view op) const {
    for (auto& e : invokes_)
        if (e.owner == b && !e.cancelled && e.op->name == op) return true;
    return false;
}

void Scene::RunInvokes() {
    // By index and without copying entries (an operation name copy could allocate every frame);
    // the called operation may add delayed calls and grow the list.
    for (size_t i = 0; i < invokes_.size(); ++i) {
        InvokeEntry& e = invokes_[i];
        if (e.cancelled || e.owner->destroyed_) {
            e.cancelled = true;
            continue;
        }
        if (frameCount_ <= e.frame || time() + kWaitSlack < e.due) continue;
        e.cancelled = true;
        Behaviour* owner = e.owner;
        const OpInfo* op = e.op;  // copied out: the call may grow the list
        op->call(*owner, OpArg{});
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                   invokes_.end());
}

bool Scene::CallOperation(GameObject* obj, const std::string& cls, const std::string& op, const OpArg& arg) {
    if (!obj) return false;
    for (auto& c : obj->components_) {
        const TypeInfo& t = c->type();
        if (!cls.empty() && t.name != cls) continue;
        if (const OpInfo* info = t.FindOp(op)) {
            info->call(*c, arg);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- destruction

void Scene::DestroyNow(GameObject* obj) {
    // Children first, so every behaviour sees its parent still there.
    std::vector<Transform*> kids = obj->transform_.children();
    for (Transform* k : kids) DestroyNow(k->gameObject());
    for (size_t i = 0; i < obj->components_.size(); ++i)  // by index: OnDestroy may add components
        if (auto* b = dynamic_cast<Behaviour*>(obj->components_[i].get())) {
            if (b->awoken_) b->OnDestroy();
            b->destroyed_ = true;
            StopRoutines(b);
            CancelInvoke(b, nullptr);
        }
}

void Scene::RunDestruction() {
    for (auto& d : delayedDestroy_)
        if (d.obj && time() + kWaitSlack >= d.due) {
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
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(), dead), behaviours_.end());
    RebuildPassLists();
    added_.erase(std::remove_if(added_.begin(), added_.end(), dead), added_.end());
    ticking_.erase(std::remove_if(ticking_.begin(), ticking_.end(), dead), ticking_.end());
    for (auto& cap : captures_) {
        if (cap.ui && cap.ui->destroyed_) cap.ui = nullptr;
        if (cap.surface && cap.surface->destroyed_) cap.surface = nullptr;
    }
    for (auto& d : delayedDestroy_)
        if (d.obj && d.obj->destroyed_) d.obj = nullptr;
    // An OnDestroy above may have asked again for an object that went in this batch.
    toDestroy_.erase(std::remove_if(toDestroy_.begin(), toDestroy_.end(), [](const GameObject* o) { return o->destroyed_; }),
                     toDestroy_.end());
    // Routines of dead behaviours were stopped; reap them now so no frame outlives its owner.
    size_t out = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].owner->gameObject()->destroyed_) {
            routines_[i].handle.destroy();
        } else {
            if (out != i) routines_[out] = std::move(routines_[i]);
            ++out;
        }
    }
    routines_.resize(out);
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const InvokeEntry& e) { return e.owner->gameObject()->destroyed_; }),
                   invokes_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                   objects_.end());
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
