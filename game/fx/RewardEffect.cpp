/*
 * Launches pooled icons one by one and flies each to a target on the canvas. SetUp starts
 * DoGenerate, which grows the pool as needed and starts one DoFly per icon. The transform and
 * image lists share an index, so they must grow together. Waits and flight use unscaled time, and
 * references are checked again after waits because objects can vanish meanwhile.
 */
#include "game/fx/RewardEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace quill {

QM_FIELDS(RewardEffect, targets, sprites, worldUnit)

void RewardEffect::Awake() {
  Instance = this;
  if (gameObject->childCount() < 2) return;
  holderCoin = gameObject->GetChild(0)->transform;
  prefabCoin = gameObject->GetChild(1);
  listCoinTransform.clear();
  listImg.clear();
  for (int i = 0; i < holderCoin->gameObject->childCount(); ++i) {
    qm::GameObject* icon = holderCoin->gameObject->GetChild(i);
    listCoinTransform.push_back(icon->transform);
    listImg.push_back(icon->GetComponentInChildren<qm::Image>(true));
  }
}

void RewardEffect::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

qm::Vec2 RewardEffect::CanvasPoint(const qm::Transform* t) {
  if (!t) return {};
  return qm::RectTransform::NodeOf(t->gameObject).ToCanvas({0, 0});
}

void RewardEffect::Place(qm::Transform* icon, qm::Vec2 canvasPoint) {
  auto* rt = icon->gameObject->GetComponent<qm::RectTransform>();
  if (!rt) return;
  const qm::UINode parent = qm::RectTransform::NodeOf(icon->gameObject->parent());
  const qm::Vec2 local = parent.ToLocal(canvasPoint);
  const qm::UIRect& p = parent.rect;
  const qm::Vec2 a0{p.min.x + p.size.x * rt->anchorMin.x, p.min.y + p.size.y * rt->anchorMin.y};
  const qm::Vec2 span{p.size.x * (rt->anchorMax.x - rt->anchorMin.x), p.size.y * (rt->anchorMax.y - rt->anchorMin.y)};
  // Anchored position counts from the pivot's point within the anchor span. With a parent from
  // (-540, -960) sized 1080 by 1920 and both anchors at its lower corner, local (0, 0) becomes
  // (540, 960).
  rt->anchoredPosition = local - qm::Vec2{a0.x + span.x * rt->pivot.x, a0.y + span.y * rt->pivot.y};
}

void RewardEffect::SetUp(int amount, qm::Transform* from, bool quick, int target, float delay, int sprite) {
  // Rejecting amounts of zero or less also keeps the launch interval from dividing by zero.
  if (isActive || amount <= 0 || target < 0 || target >= static_cast<int>(targets.size()) || !holderCoin) return;
  isActive = true;
  // Stopping the old flights must come before the new routine starts, or it would be stopped too.
  CleanUp();
  StartCoroutine(DoGenerate(amount, CanvasPoint(from), quick, targets[static_cast<size_t>(target)], delay, sprite));
}

void RewardEffect::CleanUp() {
  StopAllCoroutines();
  for (auto& icon : listCoinTransform)
    if (icon) icon->gameObject->SetActive(false);
}

qm::Routine RewardEffect::DoGenerate(int amount, qm::Vec2 from, bool quick, qm::ObjectRef<qm::Transform> target,
                                     float delay, int sprite) {
  co_await qm::WaitForSecondsRealtime(delay);
  // Ten icons leave every 0.03 s when quick, otherwise every 0.09 s.
  const float interval = (quick ? 0.3f : 0.9f) / static_cast<float>(amount);
  // Launches keep to their times from the start, so frames longer than the interval do not
  // stretch the whole burst.
  const float start = qm::Time::unscaledTime;
  for (int i = 0; i < amount; ++i) {
    // The pool grows only up to the icon needed now. Without a template the extra launches are
    // skipped, but their time still passes.
    while (static_cast<int>(listCoinTransform.size()) <= i && prefabCoin) {
      qm::GameObject* icon = qm::Instantiate(prefabCoin.get(), holderCoin->gameObject);
      listCoinTransform.push_back(icon->transform);
      listImg.push_back(icon->GetComponentInChildren<qm::Image>(true));
    }
    if (i < static_cast<int>(listCoinTransform.size())) {
      qm::Image* img = listImg[static_cast<size_t>(i)].get();
      if (img && sprite >= 0 && sprite < static_cast<int>(sprites.size()))
        img->SetSprite(sprites[static_cast<size_t>(sprite)].get());
      StartCoroutine(DoFly(listCoinTransform[static_cast<size_t>(i)], from, target));
    }
    // With a 0.09 s interval, if 0.2 s have passed after the third icon, the wait is 0.27 - 0.2 =
    // 0.07 s.
    co_await qm::WaitForSecondsRealtime(start + interval * static_cast<float>(i + 1) - qm::Time::unscaledTime);
  }
  // Cleared after the last launch, not the last landing, so a new burst may cut off icons in
  // flight.
  isActive = false;
}

qm::Routine RewardEffect::DoFly(qm::ObjectRef<qm::Transform> icon, qm::Vec2 from, qm::ObjectRef<qm::Transform> target) {
  if (!icon) co_return;
  icon->gameObject->SetActive(true);
  const qm::Vec2 start = from + qm::Random::insideUnitCircle() * (0.1f * worldUnit);
  Place(icon, start);
  icon->localScale = {0, 0, 0};
  while (icon && icon->localScale.x < 1) {
    icon->localScale = qm::Vec3::MoveTowards(icon->localScale, {1, 1, 1}, 0.14f);
    co_await qm::NextFrame();
  }
  if (!icon || !target) co_return;
  icon->localScale = {1, 1, 1};
  qm::Vec2 end = CanvasPoint(target);
  // The curve's control point is picked once, between the start and a point one scene unit below
  // the target. The bounds are sorted because either may be the larger.
  const qm::Vec2 control{qm::Random::Range(std::min(start.x, end.x), std::max(start.x, end.x)),
                         qm::Random::Range(std::min(start.y, end.y - worldUnit), std::max(start.y, end.y - worldUnit))};
  co_await qm::WaitForSecondsRealtime(0.02f);
  float timer = 0;
  float speed = qm::Random::Range(1.7f, 2.0f);
  while (icon && target && timer < 1) {
    // The target is read again each frame, so the icon still lands on a counter that moves.
    end = CanvasPoint(target);
    const float u = 1 - timer;
    // Quadratic Bezier weights that sum to 1: halfway they are 0.25, 0.5 and 0.25.
    Place(icon, start * (u * u) + control * (2 * u * timer) + end * (timer * timer));
    timer += qm::Time::unscaledDeltaTime * speed;
    // Speed gains 1 per second, so a flight takes about 0.45 to 0.51 s.
    speed += qm::Time::unscaledDeltaTime;
    co_await qm::NextFrame();
  }
  if (!icon) co_return;
  // The loop ends once the timer passes 1, before drawing that point, so the icon is put exactly
  // on the target.
  if (target) Place(icon, CanvasPoint(target));
  while (icon && icon->localScale.x > 0) {
    icon->localScale = qm::Vec3::MoveTowards(icon->localScale, {0, 0, 0}, 0.5f);
    co_await qm::NextFrame();
  }
  if (icon) icon->gameObject->SetActive(false);
}

}  // namespace quill
