#pragma once
// The one scene: owns every object and template and runs the frame. Pointer routing
// (PointerRouter), routines and delayed calls (RoutineScheduler) and physics queries
// (PhysicsQueries) are classes of their own that the scene holds.
//
// A frame, in order:
//   1. pending Start()s, by execution order
//   2. the fixed steps due by the accumulated time (at most maxCatchUpSteps)
//   3. pointer events (UI first, then the input surface)
//   4. Update()s
//   5. routines whose wait has ended
//   6. delayed calls that are due
//   7. animators, particle effects and the outside services' callbacks
//   8. destruction of the objects destroyed during the frame
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/NameIndex.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UIHitOrder.h"

namespace fi {

class Canvas;
class PreferencesStore;
struct Services;

// Engine components that advance with the frame (animators, particle effects).
class TickingComponent : public Component {
public:
    static constexpr bool kIsTicking = true;
    virtual void Tick(float dt) = 0;
    // An effect that has nothing to do until it is played again (a finished particle effect) says so,
    // and the frame stops visiting it until WakeUp(). Classes whose ticks have to keep their order
    // with each other (animators and their events) never sleep.
    virtual bool CanSleep() const { return false; }
    virtual bool Idle() const { return false; }

protected:
    TickingComponent() = default;
    // Copies are made awake; where the original stands in the scene's lists is not copied.
    TickingComponent(const TickingComponent& o) : Component(o) {}
    // Back into the frame's list of effects to visit (does nothing when it is there already).
    void WakeUp();

private:
    friend class Scene;
    uint64_t tickOrder_ = 0;  // creation order among the scene's ticking components
    bool listed_ = false;     // in the scene's list of those to visit (active, and awake if it sleeps)
    bool awake_ = false;      // an effect that has something to do once its object is active
    int effectIndex_ = -1;    // place among the scene's listed effects
};

// Something numerous that the scene advances as a whole once per fixed step, ahead of the behaviours'
// own FixedUpdate: thousands of carrier slots doing the same arithmetic, kept in packed arrays.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep() = 0;
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that free functions (Instantiate, Destroy, time …) act on.
    static Scene* current();
    void MakeCurrent();

    // --- objects ---
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    // A template lives outside the running scene until Instantiate() copies it in.
    GameObject* CreateTemplate(const std::string& name);
    // Deep copy of `original` (a template or a live object): objects, components and their reflected
    // fields; references into the copied subtree point at the copies. The copy keeps the original's
    // local placement under `parent` and its root is named after the original plus "(Clone)".
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    // Removes the object with its children at the end of the frame (or after `delay` seconds).
    void Destroy(GameObject* obj, float delay = 0);
    // The first active object of this name, in hierarchy order (roots in order, each subtree depth
    // first); templates and inactive objects are never found.
    GameObject* Find(const std::string& name) const;
    // The roots in hierarchy order.
    const std::vector<GameObject*>& roots() const;
    const std::vector<GameObject*>& templates() const { return templates_; }
    // Every object in hierarchy order (roots, then each subtree depth first); templates excluded.
    void ForEachObject(const std::function<void(GameObject*)>& fn) const;

    // --- running ---
    // Called once after loading: Awake and OnEnable of everything active.
    void Begin();
    bool begun() const { return begun_; }
    // Runs one frame that lasts `deltaNanos` of game time.
    void Frame(int64_t deltaNanos);
    // Application pause or resume: OnApplicationPause(paused) on every behaviour of an active object.
    void SetApplicationPaused(bool paused);

    double time() const { return static_cast<double>(timeNanos_) * 1e-9; }
    int64_t timeNanos() const { return timeNanos_; }
    // The frame time, or the fixed step length during a fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    int64_t frameCount() const { return frameCount_; }
    int64_t fixedStepCount() const { return fixedStepCount_; }
    float fixedDeltaTime = 0.02f;
    int maxCatchUpSteps = 5;

    Input& input() { return pointers_.input(); }
    const Input& input() const { return pointers_.input(); }
    // Raycasts and the main camera.
    const PhysicsQueries& physics() const { return physics_; }
    // What routines and delayed calls are running; behaviours start and stop their own.
    const RoutineScheduler& routines() const { return routines_; }

    // Every canvas of the scene's objects (templates' too), in creation order; kept between calls as
    // the colliders are, so a pointer event need not walk every object to find the screen UI.
    const std::vector<Canvas*>& canvases() const;
    // Every object (templates' too) that carries an InputSurface, in creation order; kept the same way.
    const std::vector<GameObject*>& inputSurfaces() const;
    // What the UI hit test goes through, kept between pointer events.
    UIHitOrder& uiHitOrder() const { return uiHitOrder_; }
    // Changes whenever objects are made, moved in the hierarchy, given components or destroyed, or
    // templates made: what is kept by the hierarchy's shape is made again after it changed.
    uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    // Whether `a` comes before `b` in hierarchy order (both in the running scene, a != b).
    bool PrecedesInHierarchy(const GameObject* a, const GameObject* b) const;

    // The scene's one system of class T, made on first use; it lives until the scene's objects are gone.
    template <class T>
    T& System() {
        static const char key = 0;
        for (auto& [k, sys] : systems_)
            if (k == &key) return static_cast<T&>(*sys);
        systems_.emplace_back(&key, std::make_unique<T>());
        return static_cast<T&>(*systems_.back().second);
    }

    // --- services (set by the front end; not owned) ---
    // The preferences store; an in-memory one until a front end sets another.
    PreferencesStore* prefs = nullptr;
    Services* services = nullptr;
    // Called once per frame after the routines, to deliver outside services' callbacks.
    std::function<void(float)> serviceTick;

private:
    // Objects, transforms and behaviours report their changes; routines are started through the
    // behaviour that owns them.
    friend class Behaviour;
    friend class GameObject;
    friend class Transform;
    friend class RoutineScheduler;
    static void SetCurrent(Scene* scene);
    void OnActiveChanged(GameObject* obj);
    void OnComponentAdded(Component* c);
    // Behaviours, ticking components, colliders, cameras and canvases join the scene's lists; `newest`
    // when the component's object is newer than every object that has one.
    void RegisterComponent(Component* c, bool newest);
    void OnEnabledChanged(Behaviour* b);
    int RootIndexOf(const GameObject* obj) const;
    void HierarchyChanged() { ++hierarchyVersion_; }
    void MoveRoot(GameObject* obj, int index);
    void AddRoot(GameObject* obj);
    void RemoveRoot(GameObject* obj);
    void PushRoot(GameObject* obj);
    void CloseRootGaps() const;

    struct DelayedDestroy {
        GameObject* obj;
        double due;
    };

    static bool ByOrder(const Behaviour* a, const Behaviour* b);
    // Listed by name beside `namesake` (the object it copies, of the same name) when there is one.
    GameObject* NewObject(std::string name, const GameObject* namesake = nullptr);
    void RunStarts();
    void RunFixedSteps(int64_t deltaNanos);
    void RunUpdates();
    void RunTicking(float dt);
    void RunDestruction();
    void MergeAddedBehaviours();
    void RebuildPassLists();
    static bool Runs(const Behaviour* b) {
        return b->enabled_ && !b->destroyed_ && b->owner_ && b->owner_->activeInHierarchy_;
    }
    void ActivateBehaviour(Behaviour* b);
    void DestroyNow(GameObject* obj);
    static void EraseGone(std::vector<Behaviour*>& list, const std::vector<Behaviour*>& gone);
    void FreeObjects(const std::vector<GameObject*>& doomed);
    void ForgetReferencesToDestroyed();
    // The copy of `original` itself is named `rootName` when given, else after the original; the
    // objects below it are always named after theirs.
    GameObject* CopySubtree(GameObject* original, Transform* parent,
                            std::vector<std::pair<GameObject*, GameObject*>>& map,
                            std::optional<std::string> rootName = std::nullopt);

    std::unique_ptr<PreferencesStore> fallbackPrefs_;
    // Declared before the objects, so the systems outlive the behaviours that are views on them.
    std::vector<std::pair<const void*, std::unique_ptr<SceneSystem>>> systems_;
    // Every object in creation order; a freed one leaves an empty place until the list is closed up.
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t holes_ = 0;
    NameIndex names_;
    mutable std::vector<Canvas*> canvases_;
    mutable bool canvasesKnown_ = false;
    mutable std::vector<GameObject*> inputSurfaces_;
    mutable bool inputSurfacesKnown_ = false;
    mutable UIHitOrder uiHitOrder_;
    uint64_t hierarchyVersion_ = 1;
    // The roots in order. One taken out leaves an empty place (each root knows its place), closed up
    // when the list is read in full or a root's index is asked, or once they are half of it: taking
    // out a root costs the same however many there are, and moving one costs the roots it passes.
    mutable std::vector<GameObject*> roots_;
    mutable size_t rootGaps_ = 0;
    std::vector<GameObject*> templates_;
    std::vector<Behaviour*> behaviours_;  // sorted by execution order, then creation
    std::vector<Behaviour*> added_;       // created since the last merge
    // Subsets of behaviours_ in its order: those not started yet, and those with their own FixedUpdate
    // or Update whose object is active (templates' and switched-off objects' behaviours are not
    // visited every frame). Rebuilt when behaviours join; switching an object on or off lists or
    // unlists its own behaviours.
    std::vector<Behaviour*> unstarted_;
    std::vector<Behaviour*> fixedUpdaters_;
    std::vector<Behaviour*> updaters_;
    bool passListChanged_ = false;  // the pass lists changed during the current behaviour's call
    void ListForPasses(Behaviour* b, bool active);
    void RunPass(const std::vector<Behaviour*>& list, void (Behaviour::*call)());
    // Something may have become able to start (a behaviour added, enabled or activated) since the
    // last pass over unstarted_; most frames nothing has, and the pass is skipped.
    bool startsMayBeDue_ = true;
    // The frame visits only ticking components whose object is active: those that never sleep in
    // creation order, and effects that are awake in no particular order. Switching an object on or
    // off lists or unlists its own.
    std::vector<TickingComponent*> ticking_;
    std::vector<TickingComponent*> effects_;
    uint64_t nextTickOrder_ = 1;
    bool tickingChanged_ = false;  // ticking_ changed during the current tick
    friend class TickingComponent;
    void AddTicking(TickingComponent* t);
    void WakeEffect(TickingComponent* t);
    void ListTicking(TickingComponent* t, bool active);
    void ListEffect(TickingComponent* t);
    void UnlistEffect(TickingComponent* t);
    // Components of classes with reference fields, in the order they joined: all that can point at
    // an object that is destroyed.
    std::vector<Component*> referencing_;
    std::vector<GameObject*> toDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    PhysicsQueries physics_{objects_};
    RoutineScheduler routines_{*this};
    PointerRouter pointers_{*this};
    uint64_t nextSequence_ = 1;
    int64_t timeNanos_ = 0;
    int64_t fixedAccumulator_ = 0;
    float deltaTime_ = 0;
    int64_t frameCount_ = 0;
    int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    bool begun_ = false;
};

// --- free functions on the current scene, in the engine's usual spelling ---
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
void Destroy(GameObject* obj, float delay = 0);
// The current scene's preferences store.
PreferencesStore& PlayerPrefs();
namespace Time {
float deltaTime();
float fixedDeltaTime();
double time();
int64_t frameCount();
}  // namespace Time

}  // namespace fi
