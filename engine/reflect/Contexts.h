#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace qm {

class GameObject;
class Object;

// Instantiate's map from originals to copies; anything outside the copied tree maps to itself.
struct CloneContext {
  std::unordered_map<const Object*, Object*> map;
  Object* Remap(Object* o) const {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

// Writing a tree: references are written as paths from `root`.
struct SaveContext {
  const GameObject* root = nullptr;
  std::vector<std::string> warnings;
};

}  // namespace qm
