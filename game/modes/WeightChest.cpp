/*
 * Turns gold that arrives or goes missing into a fill share, and that share into a label, a height
 * and the win. Start sums the gold to expect; Collect and Lost then each change one side of the
 * ratio and end in UpdatePercent, which sets the target height and tests for the win. Update only
 * eases the chest towards that target, and LateUpdate places the label.
 */
#include "game/modes/WeightChest.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/GoldMap.h"
#include "game/modes/GoldSpot.h"
#include "game/modes/RawGoldSpawner.h"

namespace quill {
QM_FIELDS_DERIVED(WeightChest, Character, require, percentText, toPos, lightObj, hurtSFX, dingSFX, sr, sr2)

void WeightChest::Start() {
  _transform = transform;
  count = 0;
  isWon = false;
  // Cleared first, so that the default of 30 is not added to the sum below.
  require = 0;
  // The gold is placed by the chest's neighbours, so the sum is known before any of it lands.
  if (qm::GameObject* pieces = transform->parent() ? transform->parent()->gameObject : nullptr) {
    // Amounts are summed, not objects: a spot of 5 and a spawner of 20 make 25.
    for (GoldSpot* spot : pieces->GetComponentsInChildren<GoldSpot>()) require += spot->amount;
    for (RawGoldSpawner* spawner : pieces->GetComponentsInChildren<RawGoldSpawner>()) require += spawner->amount;
  }
  defaultPos = transform->localPosition.y;
  pos = transform->localPosition;
  if (lightObj) lightObj->SetActive(false);
  UpdatePercent();
}

// The chest is a kinematic body: moved through the physics so the pile in it sinks with it
// instead of being knocked out by a chest jumping under it.
void WeightChest::Update() {
  // Each frame covers a tenth of what is left, so a gap of 1 shrinks to 0.9, then 0.81.
  const qm::Vec3 next = qm::Vec3::Lerp(transform->localPosition, pos, 0.1f);
  auto* body = GetComponent<qm::Rigidbody2D>();
  qm::Transform* parent = transform->parent();
  if (body && parent)
    body->MovePosition(qm::Vec2(parent->TransformPoint(next)));
  else
    transform->localPosition = next;
}

void WeightChest::LateUpdate() {
  qm::Text* text = percentText.get();
  qm::Camera* camera = qm::Camera::main();
  if (!text || !camera) return;
  auto* rect = text->GetComponent<qm::RectTransform>();
  auto* canvas = text->gameObject->GetComponentInParent<qm::Canvas>();
  if (!rect || !canvas) return;
  const qm::Vec3 screen = camera->WorldToScreenPoint(transform->position() + qm::Vec3{0, TextAbove, 0});
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = canvas->ScreenToCanvas({screen.x, screen.y});
}

void WeightChest::Collect() {
  if (isDead) return;
  // Testing for equality lights the glow once, on the sixth coin.
  if (++count == GlowFrom && lightObj) lightObj->SetActive(true);
  // Coins landing within 0.08 s of a ding still count, but silently.
  if (canPlaySFX) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(dingSFX, 0.4f);
    canPlaySFX = false;
    Invoke(&Character::ResetSFX, DingGap);
  }
  UpdatePercent();
}

void WeightChest::Lost() {
  // Losing gold can win the round: with 8 collected of 10, two losses bring require to 8.
  if (isDead || isWon || require <= 0) return;
  --require;
  UpdatePercent();
}

void WeightChest::UpdatePercent() {
  // With 29 of 30 the share is 0.967, shown as 96% because the cast drops the fraction.
  percent = require > 0 ? std::min(static_cast<float>(count) / static_cast<float>(require), 1.0f) : 1.0f;
  if (percentText) percentText->text = std::to_string(static_cast<int>(percent * 100)) + "%";
  pos.y = defaultPos + percent * (toPos - defaultPos);
  // Before the gold is placed there is nothing to wait for yet.
  if (isWon || isDead || require <= 0 || count < require) return;
  // Set before Finish, so that a later coin cannot finish the round twice.
  isWon = true;
  if (GoldMap* round = GoldMap::Current()) {
    round->Finish();
    if (auto* h = dynamic_cast<Hero*>(round->hero.get())) h->GoToChest(qm::Vec2(transform->localPosition));
  }
}

void WeightChest::Kill(qm::Vec3) {
  if (isDead) return;
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(hurtSFX, 1);
  // From here Collect and Lost return early, so a dead chest can no longer win.
  isDead = true;
  if (EffectManager* fx = EffectManager::Instance)
    for (int kind : {7, 10, 9})
      if (EffectAbstract* effect = fx->Get(kind)) effect->Active(sr ? sr->transform->position() : transform->position());
  const qm::Color grey{0.6f, 0.6f, 0.6f, 1};
  if (sr) sr->color = grey;
  if (sr2) sr2->color = grey;
  if (GameController* gc = GameController::Instance)
    if (LevelManager* lm = gc->levelManager.get())
      if (LevelMap* map = lm->selectedLevelMap.get()) map->Lose();
}

}  // namespace quill
