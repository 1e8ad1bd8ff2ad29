#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace qm {

// Which stay callbacks a component type handles. A resting pile has a stay for every
// contact each step; when no component on either side handles it, the contact layer does
// not deliver it at all. A type is declared once (QM_COLLISION_HOOKS next to its other
// registrations); types never declared are taken to handle every stay, so leaving one out
// costs time, never an event.
class CollisionHooks {
 public:
  static constexpr uint8_t CollisionStay = 1;
  static constexpr uint8_t TriggerStay = 2;
  static constexpr uint8_t AllStays = CollisionStay | TriggerStay;

  // Read off what T (or a base between it and Component) overrides, so the declaration
  // cannot disagree with the type.
  template <class T> static void Declare() {
    static_assert(std::is_base_of_v<Component, T>, "collision hooks are declared for components");
    uint8_t stays = 0;
    if (!std::is_same_v<decltype(&T::OnCollisionStay2D), void (Component::*)(const Collision2D&)>)
      stays |= CollisionStay;
    if (!std::is_same_v<decltype(&T::OnTriggerStay2D), void (Component::*)(Collider2D*)>) stays |= TriggerStay;
    Set(typeid(T), stays);
  }
  // The stays a component of exactly this type handles.
  static uint8_t StaysOf(const std::type_info& type);

 private:
  static void Set(const std::type_info& type, uint8_t stays);
};

}  // namespace qm

#define QM_COLLISION_HOOKS(T) \
  static const bool QM_UNIQUE(qm_collision_hooks_) = (::qm::CollisionHooks::Declare<T>(), true);
