#pragma once
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/modes/IAnimController.h"

namespace quill {

// One skeleton of a riddle scene, played on its first track.
class HeroAnimController : public qm::Component, public IAnimController {
 public:
  qm::ObjectRef<qm::SkeletonAnimation> anim;

  void Awake() override;
  void PlayAnim(const std::string& ani, bool loop) override;
  void AddAnim(const std::string& ani, bool loop) override;
};

}  // namespace quill
