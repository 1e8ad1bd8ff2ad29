/*
 * Takes one crate from closed to opened. SetUp deals it a prize and resets its look, SetState
 * switches it between pickable and locked, and SelectBox asks the panel for a key before it opens
 * the chest and grants the prize. The coroutine DoPop then swaps the chest for the prize picture.
 */
#include "game/ui/RandomCrateButton.h"

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/RewardEffect.h"
#include "game/fx/SoundManager.h"
#include "game/objects/ItemList.h"
#include "game/ui/RandomCratePanel.h"
#include "game/ui/UISkeleton.h"

namespace quill {
QM_FIELDS(RandomCrateButton, iconImg, descriptionText, anim, lockObj, openObj, ps, iconTransform)
QM_METHODS(RandomCrateButton, SelectBox)

void RandomCrateButton::Scale(qm::Transform* t, float s) {
  if (t) t->localScale = {s, s, 1};
}

void RandomCrateButton::SetUp(const PrizeInfo& prize) {
  info = prize;
  isOpened = false;
  isPrizeGiven = false;
  // A pop still running from an earlier deal would go on scaling the chest and the icon reset
  // below.
  if (pop) StopCoroutine(pop);
  pop = {};
  if (lockObj) lockObj->SetActive(false);
  if (openObj) {
    openObj->SetActive(true);
    Scale(openObj->transform, ClosedScale);
  }
  if (iconImg) iconImg->gameObject->SetActive(false);
  if (descriptionText) descriptionText->gameObject->SetActive(false);
  if (ps) ps->SetActive(false);
  Scale(iconTransform.get(), 0);
  if (anim) anim->Play("chest/idle");
}

void RandomCrateButton::SetState(bool isActive) {
  if (isOpened) return;
  if (openObj) openObj->SetActive(isActive);
  if (lockObj) lockObj->SetActive(!isActive);
}

std::string RandomCrateButton::Description() const {
  if (info.type == PrizeType::Skin)
    if (const Item* skin = ItemList::Shipped().Get(info.id, 0)) return qm::Localization::Default().Get(skin->name);
  return std::to_string(info.id);
}

void RandomCrateButton::SelectBox() {
  // OnSelect spends a key, so it is asked last: an opened crate returns before it and costs
  // nothing.
  if (isOpened || !RandomCratePanel::Instance || !RandomCratePanel::Instance->OnSelect(this)) return;
  // Spending the last key can make OnSelect lock the crates, this one included since isOpened is
  // still false, so the unlocked look is restored here.
  if (openObj) openObj->SetActive(true);
  if (lockObj) lockObj->SetActive(false);
  if (anim) anim->Play("chest/open", "chest/open_light");
  if (iconImg) {
    iconImg->gameObject->SetActive(true);
    iconImg->SetSprite(info.icon.get());
    iconImg->SetNativeSize();
  }
  if (descriptionText) {
    descriptionText->gameObject->SetActive(true);
    descriptionText->font = qm::Localization::Default().CurrentFont();
    descriptionText->text = Description();
  }
  Scale(iconTransform.get(), 0);
  isPrizeGiven = info.Grant();
  if (isPrizeGiven && info.type == PrizeType::Cash && RewardEffect::Instance)
    RewardEffect::Instance->SetUp(15, transform, false, 1, 1.0f, 0);
  isOpened = true;
  pop = StartCoroutine(DoPop());
  if (ps) ps->SetActive(true);
}

// The opened chest shrinks away and the prize grows in its place.
qm::Routine RandomCrateButton::DoPop() {
  co_await qm::WaitForSecondsRealtime(1.0f);
  qm::Transform* chest = openObj ? openObj->transform : nullptr;
  float s = chest ? chest->localScale.x : 0;
  // Each frame closes 35% of the gap: 0.46479 becomes about 0.302, then 0.196. Such steps only
  // approach the end, hence the 0.02 limit and the exact scale set after the loop.
  while (s > 0.02f) {
    Scale(chest, s);
    s += 0.35f * (0 - s);
    co_await qm::NextFrame();
  }
  Scale(chest, 0);
  s = 0;
  while (s < 0.98f) {
    Scale(iconTransform.get(), s);
    s += 0.35f * (1 - s);
    co_await qm::NextFrame();
  }
  Scale(iconTransform.get(), 1);
}

}  // namespace quill
