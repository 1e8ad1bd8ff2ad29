#pragma once
#include <string>
#include <vector>

namespace qm {

class GameObject;

// A creature whose skeleton lacks an animation its rules play would stand frozen mid-round:
// every creature in a built prefab or level must find each of its animations.
class CreatureAnimations {
 public:
  // One error per missing animation, naming the file, the object and the animation.
  static std::vector<std::string> Check(const std::string& file, const GameObject* root);
};

}  // namespace qm
