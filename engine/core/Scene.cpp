/*
 * Lists a scene's roots as non-owning pointers, in a new vector that later root changes leave
 * alone.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace qm {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots.size());
  for (auto& r : roots) out.push_back(r.get());
  return out;
}

}  // namespace qm
