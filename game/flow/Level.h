#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

class Animator;

// A switch in a level's layout: touched by a creature or by a rock, coin, weight, sword or saw
// (or anything on layer 21), it triggers its objects once, after a short animation.
class Level : public qm::Component {
 public:
  std::vector<qm::ObjectRef<qm::GameObject>> objs;
  qm::ObjectRef<Animator> ani;
  std::string clip;
  qm::AssetRef<qm::Sprite> sprite1;
  qm::AssetRef<qm::Sprite> sprite2;
  bool didActivated = false;

  void Start() override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
  void Active();

  static constexpr int ActivatedLayer = 20;
  static constexpr int SwitchingLayer = 21;

 private:
  qm::Routine DoActive();
  static bool CanPress(qm::Collider2D* other);
};

}  // namespace quill
