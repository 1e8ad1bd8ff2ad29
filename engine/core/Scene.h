/*
 * Holds a scene's name and owns its root objects, whose list order is the root order; GameObject
 * and Engine reach that list as friends.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace qm {

// A loaded scene: its root objects in order.
class Scene {
 public:
  explicit Scene(std::string n) : name(std::move(n)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;
  int rootCount() const { return static_cast<int>(roots.size()); }
  // No bounds check: i must be in [0, rootCount()).
  GameObject* GetRoot(int i) const { return roots[static_cast<size_t>(i)].get(); }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class Engine;
  std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace qm
