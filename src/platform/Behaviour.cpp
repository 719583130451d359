/*
 * Passes a behaviour's enabled switch, coroutines and delayed calls on to the scene of its object,
 * with the behaviour itself as their owner.
 */
#include "platform/Behaviour.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace fi {

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already changed when the scene hears of it. Without a scene only the flag
    // changes.
    if (Scene* s = scene()) s->OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject() && gameObject()->activeInHierarchy();
}

// Unlike SetEnabled, these calls use the scene unchecked, so the behaviour must already be
// attached to an object in one.
void Behaviour::StartCoroutine(const std::string& name) { scene()->StartRoutine(this, name); }
void Behaviour::StopCoroutine(const std::string& name) { scene()->StopRoutine(this, name); }
void Behaviour::StopAllCoroutines() { scene()->StopRoutines(this); }
void Behaviour::Invoke(const std::string& op, float seconds) { scene()->AddInvoke(this, op, seconds); }
void Behaviour::CancelInvoke(const std::string& op) { scene()->CancelInvoke(this, &op); }
void Behaviour::CancelInvoke() { scene()->CancelInvoke(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& op) const { return scene()->IsInvoking(this, op); }

}  // namespace fi
