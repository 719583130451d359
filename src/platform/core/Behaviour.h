#pragma once
// A game behaviour. Lifecycle, in the order the scene calls it:
//   Awake            once, when the object is first active in the hierarchy (at load, activation or instancing)
//   OnEnable         each time it becomes active and enabled
//   Start            once, at the beginning of the first frame in which it is active and enabled
//   FixedUpdate      every fixed step while active and enabled
//   pointer events   OnPointerDown / OnDrag / OnPointerUp, on objects with an InputSurface
//   Update           every frame while active and enabled
//   OnDisable        each time it stops being active and enabled
//   OnApplicationPause(paused)  when the application is paused or resumed
//   OnDestroy        when its object is destroyed (end of frame)
// Classes with a lower kExecutionOrder run each of these before classes with a higher one.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace fi {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;  // screen pixels, origin bottom left
    Vector2 delta;     // movement since the previous event of this pointer
};

class Behaviour : public Component {
public:
    static constexpr bool kIsBehaviour = true;
    template <class T>
    static void ReflectBase(TypeBuilder<T>& t) { t.field("enabled", &Behaviour::enabled_); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    // Creation order: the order in which behaviours of one execution order take their steps.
    uint64_t creationOrder() const { return sequence_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnDestroy() {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}

    // Names are taken as views, so a call with a literal builds no string on the heap.
    // Starts the routine registered under `name`; it runs at once up to its first wait.
    void StartCoroutine(std::string_view name);
    // Ends every running instance of `name` on this behaviour, also the one calling it
    // (that one ends at its next wait).
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();
    // Calls the operation registered under `op` after `seconds` of game time.
    void Invoke(std::string_view op, float seconds);
    void CancelInvoke(std::string_view op);
    void CancelInvoke();
    bool IsInvoking(std::string_view op) const;

protected:
    Behaviour() = default;
    // Copies are made field by field through reflection; engine bookkeeping is never copied.
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

private:
    friend class Scene;
    friend class GameObject;
    friend class RoutineScheduler;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool merged_ = false;      // in the scene's sorted list of behaviours
    bool passListed_ = false;  // in its lists of Update and FixedUpdate (its object is active)
    // Whether it ever started a routine or a delayed call: most behaviours never do, and switching
    // them off or destroying them need not look for any.
    bool startedRoutine_ = false;
    bool invoked_ = false;
    bool wasActiveAndEnabled_ = false;
    // The first of its routines' places in the scheduler, which links the rest: stopping them
    // visits its own routines, not every running one.
    uint32_t firstRoutine_ = UINT32_MAX;
    uint64_t sequence_ = 0;  // creation order, breaks ties between equal execution orders
};

}  // namespace fi
