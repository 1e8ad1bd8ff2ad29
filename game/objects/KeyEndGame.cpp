/*
 * Shows the held keys as icons that pop in one by one. OnEnable hides the icons and starts DoShow,
 * which waits for each DoPop to finish before the next.
 */
#include "game/objects/KeyEndGame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS(KeyEndGame, keys)

namespace {
void SetAlpha(qm::Transform* icon, float alpha) {
  if (auto* g = icon->gameObject->GetComponent<qm::Graphic>()) g->color.a = alpha;
}
}  // namespace

void KeyEndGame::OnEnable() {
  for (auto& icon : keys)
    if (icon) icon->localScale = {0, 0, 0};
  // Capped by the icons there are: 5 keys with 3 icons shows 3.
  StartCoroutine(DoShow(std::min(PrefInfo::GetKey(), static_cast<int>(keys.size()))));
}

qm::Routine KeyEndGame::DoShow(int count) {
  for (int i = 0; i < count; ++i) {
    qm::ObjectRef<qm::Transform> icon = keys[static_cast<size_t>(i)];
    if (!icon) continue;
    co_await DoPop(icon);
  }
}

qm::Routine KeyEndGame::DoPop(qm::ObjectRef<qm::Transform> icon) {
  float alpha = 0;
  icon->localScale = {PopFrom, PopFrom, PopFrom};
  SetAlpha(icon.get(), alpha);
  while (alpha < Shown) {
    co_await qm::NextFrame();
    // The icon may have been destroyed during the wait, so it is tested again before use.
    if (!icon) co_return;
    icon->localScale = qm::Vec3::Lerp(icon->localScale, {1, 1, 1}, Ease);
    // At 2 per second, 0.99 is reached in about half a second.
    alpha = std::min(Shown, alpha + FadeRate * qm::Time::deltaTime);
    SetAlpha(icon.get(), alpha);
  }
  // Easing only comes near full size, so the end values are set outright.
  icon->localScale = {1, 1, 1};
  SetAlpha(icon.get(), 1);
}

}  // namespace quill
