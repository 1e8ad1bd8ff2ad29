#pragma once
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace qm {

namespace detail {
struct CastSlot {
  const std::type_info* type = nullptr;
  std::ptrdiff_t offset = 0;
  bool isA = false;
};
}  // namespace detail

// `dynamic_cast<T*>(c)` for the component lookups the frame does over and over. Between our
// shared libraries a dynamic_cast compares type names; whether a component is a T, and where
// its T part sits, depends only on its own type, so that is asked once per type and kept in a
// small table per thread. A type seen through two type_info copies just takes two slots.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  thread_local detail::CastSlot slots[16];
  const std::type_info* type = &typeid(*c);
  detail::CastSlot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 15];
  if (slot.type != type) {
    T* t = dynamic_cast<T*>(c);
    slot = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
  }
  return slot.isA ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}

}  // namespace qm
