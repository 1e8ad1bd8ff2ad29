#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace quill {

// The coin burst on the screen: icons pop up around where coins were earned and fly in an arc,
// faster and faster, to the coin counter, where they shrink away. It runs in real time, so it
// plays over a paused game.
//
// Child 0 holds the pooled icons, child 1 is the icon template. Positions are canvas points;
// the spread and the dip of the arc are in scene units (`worldUnit` canvas units each).
class RewardEffect : public qm::Component {
 public:
  static inline RewardEffect* Instance = nullptr;

  std::vector<qm::ObjectRef<qm::Transform>> targets;
  std::vector<qm::AssetRef<qm::Sprite>> sprites;  // 0 is the coin
  float worldUnit = 216;  // a 1080-unit canvas is five scene units across

  qm::ObjectRef<qm::Transform> holderCoin;
  qm::ObjectRef<qm::GameObject> prefabCoin;
  std::vector<qm::ObjectRef<qm::Transform>> listCoinTransform;
  std::vector<qm::ObjectRef<qm::Image>> listImg;
  bool isActive = false;  // icons are still being launched

  void Awake() override;
  void OnDestroy() override;

  // `amount` icons of picture `sprite` from `from` to targets[target], launched over 0.3 s
  // (`quick`) or 0.9 s after `delay` seconds. Ignored while another burst is launching; a
  // later one clears the icons still flying.
  void SetUp(int amount, qm::Transform* from, bool quick, int target, float delay, int sprite);

  // A UI object's pivot as a canvas point, and an icon put on one.
  static qm::Vec2 CanvasPoint(const qm::Transform* t);
  static void Place(qm::Transform* icon, qm::Vec2 canvasPoint);

 private:
  void CleanUp();
  qm::Routine DoGenerate(int amount, qm::Vec2 from, bool quick, qm::ObjectRef<qm::Transform> target, float delay,
                         int sprite);
  qm::Routine DoFly(qm::ObjectRef<qm::Transform> icon, qm::Vec2 from, qm::ObjectRef<qm::Transform> target);
};

}  // namespace quill
