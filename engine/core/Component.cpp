/*
 * Forwards a component's enabling, routines and delayed calls to the current Engine, which does
 * the work and keeps the lists. Apart from the destructor and the handling of an empty routine
 * handle, these calls assume that an engine exists.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qm {

Component::~Component() {
  // A component may be destroyed when no engine is current, and then there is nothing to
  // unregister from.
  if (Engine* e = Engine::Current()) e->Forget(this);
}

void Component::SetEnabled(bool value) {
  if (isEnabled == value) return;
  isEnabled = value;
  // On an inactive object only the flag changes. The flag is stored before the engine is told, so
  // hooks run from there already see the new value.
  if (!gameObject || !gameObject->activeInHierarchy()) return;
  if (value)
    Engine::Current()->ActivateComponent(this);
  else
    Engine::Current()->DeactivateComponent(this);
}

bool Component::isActiveAndEnabled() const { return isEnabled && gameObject && gameObject->activeInHierarchy(); }

bool Component::CompareTag(const std::string& tag) const { return gameObject->tag == tag; }

Coroutine Component::StartCoroutine(Routine routine) { return Engine::Current()->StartRoutine(this, std::move(routine)); }

void Component::StopCoroutine(Coroutine c) {
  if (c) Engine::Current()->StopRoutine(this, c);
}

void Component::StopAllCoroutines() { Engine::Current()->StopRoutines(this); }

void Component::AddInvoke(InvokeKey key, std::function<void()> fn, float delay, float interval) {
  Engine::Current()->AddInvoke(this, key, std::move(fn), delay, interval);
}

void Component::CancelInvoke() { Engine::Current()->CancelInvokes(this, nullptr); }
void Component::CancelInvokeKey(const InvokeKey& key) { Engine::Current()->CancelInvokes(this, &key); }
bool Component::IsInvoking() const { return Engine::Current()->HasInvokes(this, nullptr); }
bool Component::IsInvokingKey(const InvokeKey& key) const { return Engine::Current()->HasInvokes(this, &key); }

}  // namespace qm
