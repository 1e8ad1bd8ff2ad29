#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PrizeInfo.h"

namespace quill {

class UISkeleton;

// One crate of the bonus game: closed and pickable, locked while no key is left, or open with
// its prize shown.
class RandomCrateButton : public qm::Component {
 public:
  static constexpr float ClosedScale = 0.46479f;

  PrizeInfo info;
  qm::ObjectRef<qm::Image> iconImg;
  qm::ObjectRef<qm::Text> descriptionText;
  qm::ObjectRef<UISkeleton> anim;  // the chest
  qm::ObjectRef<qm::GameObject> lockObj, openObj;
  qm::ObjectRef<qm::GameObject> ps;  // the sparkle around an opened crate
  qm::ObjectRef<qm::Transform> iconTransform;
  bool isOpened = false;
  bool isPrizeGiven = false;  // what the crate paid when it opened

  void SetUp(const PrizeInfo& prize);
  void SetState(bool isActive);
  void SelectBox();
  // What the crate says it holds: the coins, or the skin's name.
  std::string Description() const;

 private:
  qm::Routine DoPop();
  static void Scale(qm::Transform* t, float s);
  qm::Coroutine pop;
};

}  // namespace quill
