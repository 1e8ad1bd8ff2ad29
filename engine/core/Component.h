#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace qm {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;
struct PointerEventData;

// Identifies a delayed call by the member it calls.
struct InvokeKey {
  const std::type_info* type = nullptr;
  std::array<unsigned char, 16> bytes{};
  bool operator==(const InvokeKey& o) const { return type && o.type && *type == *o.type && bytes == o.bytes; }
  template <class T>
  static InvokeKey Of(void (T::*method)()) {
    static_assert(sizeof(method) <= 16);
    InvokeKey k;
    k.type = &typeid(method);
    std::memcpy(k.bytes.data(), &method, sizeof(method));
    return k;
  }
};

// Base of everything attached to a game object. Every hook is optional.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool enabled() const { return isEnabled; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics, delivered after each step.
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D*) {}
  virtual void OnTriggerStay2D(Collider2D*) {}
  virtual void OnTriggerExit2D(Collider2D*) {}
  // Pointer on this object's collider (or UI rect).
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  // Application.
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  // Lookups on the owning object.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool CompareTag(const std::string& tag) const;

  // Routines owned by this component's object: stopped when it is deactivated or destroyed.
  // The routine runs at once until it first waits. Returns an empty handle when the object
  // is inactive (the routine is dropped, as it could never run).
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines();

  // Delayed calls in game time. They are kept while the object is inactive and dropped when
  // the component is destroyed.
  template <class T> void Invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    AddInvoke(InvokeKey::Of(method), [self, method] { (self->*method)(); }, delay, -1);
  }
  template <class T> void InvokeRepeating(void (T::*method)(), float delay, float interval) {
    T* self = static_cast<T*>(this);
    AddInvoke(InvokeKey::Of(method), [self, method] { (self->*method)(); }, delay, interval);
  }
  void CancelInvoke();
  template <class T> void CancelInvoke(void (T::*method)()) { CancelInvokeKey(InvokeKey::Of(method)); }
  bool IsInvoking() const;
  template <class T> bool IsInvoking(void (T::*method)()) const { return IsInvokingKey(InvokeKey::Of(method)); }

 private:
  friend class Engine;
  friend class GameObject;
  void AddInvoke(InvokeKey key, std::function<void()> fn, float delay, float interval);
  void CancelInvokeKey(const InvokeKey& key);
  bool IsInvokingKey(const InvokeKey& key) const;

  bool isEnabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledCalled = false;   // OnEnable ran and OnDisable has not yet
  int behaviourSlot = -1;       // index in the engine's update list while enabled
  // Whether it ever started a routine or scheduled a delayed call: tearing down a level's
  // many components need not search the engine's lists for those that never did.
  bool isRoutineOwner = false;
  bool isInvokeOwner = false;
};

}  // namespace qm

// The lookups above are defined after GameObject.
#include "engine/core/GameObject.h"
