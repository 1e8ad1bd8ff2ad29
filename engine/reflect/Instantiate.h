#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qm {

// A deep copy of `original` and its children through the field registry, placed under
// `parent` (null: the active scene's root) with the original's local values. References
// that point inside the copied tree are moved to the copies; others are kept.
// Components wake once the whole copy is placed.
GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vec3 position, float rotation, GameObject* parent = nullptr);

// Copies the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* originalComponent, GameObject* parent = nullptr) {
  const GameObject* src = originalComponent->gameObject;
  GameObject* copy = Instantiate(src, parent);
  auto srcList = src->GetComponents<T>();
  auto dstList = copy->GetComponents<T>();
  for (size_t i = 0; i < srcList.size() && i < dstList.size(); ++i)
    if (srcList[i] == originalComponent) return dstList[i];
  return copy->GetComponent<T>();
}

}  // namespace qm
