#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/UISkeleton.h"

namespace quill {

// Lets a screen element (a title ribbon with its text) ride one bone of a UISkeleton: it
// moves, turns and scales with the bone from where it was laid out, so localised text keeps
// up with an authored animation.
class UIBoneFollower : public qm::Component {
 public:
  qm::ObjectRef<UISkeleton> skeleton;
  std::string boneName;

  void Awake() override;
  void LateUpdate() override;

 private:
  int bone = -1;
  qm::Vec2 restPosition;
  qm::Vec3 restScale{1, 1, 1};
  float restRotation = 0;
};

}  // namespace quill
