/*
 * Carries a pickup from set-up to its end, which is either collection or destruction. Start drops
 * a key that is already recorded, tells the controller and the hero what the item is, and then
 * listens for the round's finish. The hero's touch and that finish both lead to OnCollect, which
 * hides the item and records a key, while Destroy hides it and loses the round. The object's
 * active state is what lets only one of these endings happen.
 */
#include "game/objects/ItemObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/actors/LevelContext.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelMap.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/WaterLevelMap.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS(ItemObject, clip, isKey, isTorch, isBanana, isJewel, isScissor, isChicken, isShield, destroySFX, mustCollect)
// Only enters matter: an item lying on a shelf wants no stay events.
QM_COLLISION_HOOKS(ItemObject)

namespace {
void Effect(int kind, qm::Vec3 at) {
  if (!EffectManager::Instance) return;
  if (EffectAbstract* fx = EffectManager::Instance->Get(kind)) fx->Active(at);
}

void Play(const ItemObject::Clip& clip, float volume) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, volume);
}

// Where a key's record lives: the level and mode being played, the mission's current round.
struct KeyPlace {
  int level = 0, mode = 0, round = 0;
};
// Parts that cannot be found stay 0, for example the round when there is no normal map.
KeyPlace CurrentPlace() {
  KeyPlace p;
  if (GameController* gc = GameController::Instance) p.level = gc->currentLevel, p.mode = gc->currentMode;
  if (NormalLevelMap* nm = LevelContext::NormalMap()) p.round = nm->GetCurrentRound();
  return p;
}
}  // namespace

// May return null, for instance when neither map has its hero yet, so callers test the result.
Hero* ItemObject::LevelHero() const {
  // The round the item lies in knows its hero from its set-up; the level's root map knows it
  // once the hero has started.
  if (LevelMap* round = gameObject->GetComponentInParent<LevelMap>())
    if (auto* h = dynamic_cast<Hero*>(round->hero.get())) return h;
  if (LevelMap* map = LevelContext::SelectedMap()) return dynamic_cast<Hero*>(map->hero.get());
  return nullptr;
}

void ItemObject::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  isFood = gameObject->CompareTag("Food");
  if (isKey) {
    const KeyPlace p = CurrentPlace();
    if (PrefInfo::IsKeyCollected(p.level, p.mode, p.round)) {
      // Food still has to be eaten to win; any other key is simply gone.
      if (isFood) {
        // The flag keeps this key from being counted again when the food is eaten.
        isCollected = true;
      } else {
        gameObject->SetActive(false);
        return;
      }
    }
  }
  if (GameController* gc = GameController::Instance) {
    // All six flags are assigned, false ones included, so this item's set replaces whatever was
    // there.
    gc->isKey = isKey, gc->isBanana = isBanana, gc->isTorch = isTorch;
    gc->isJewel = isJewel, gc->isScissor = isScissor, gc->isShield = isShield;
  }
  if (Hero* h = LevelHero()) {
    h->isKey = isKey, h->isBanana = isBanana, h->isTorch = isTorch;
    h->isJewel = isJewel, h->isScissor = isScissor, h->isShield = isShield;
  }
  isStarted = true;
  Listen();
}

void ItemObject::OnEnable() {
  // Before Start has run, it is not yet known whether the item stays, so Start makes the first
  // subscription itself.
  if (isStarted) Listen();
}

void ItemObject::OnDisable() {
  if (!isListening) return;
  // The listener captures `this` and the notification is shared by the class, so it must be
  // removed while the item is off.
  WaterLevelMap::onFinish.Remove(finishListener);
  isListening = false;
}

void ItemObject::Listen() {
  // An item that must be touched never subscribes; the second test prevents a double subscription
  // on re-enabling.
  if (mustCollect || isListening) return;
  finishListener = WaterLevelMap::onFinish.Add([this] { OnCollect(); });
  isListening = true;
}

void ItemObject::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (!collision.gameObject) return;
  if (collision.gameObject->CompareTag("Hero")) {
    OnCollect();
    // Only the hero's touch wins with food; being collected through the finish notification does
    // not come this way.
    if (isFood)
      if (NormalLevelMap* nm = LevelContext::NormalMap()) nm->SetMissionWin();
  }
  const float mass = rb ? rb->mass : 1;
  // Impulse over mass is the change in speed, so heavy and light items share one threshold: mass 2
  // needs an impulse of 6. Without a body the mass counts as 1.
  if (mass <= 0 || collision.MaxNormalImpulse() / mass < LandingImpulsePerMass || !canPlaySFX) return;
  // A contact this high means something landed on the item: at height 2, a contact at 2.3 is
  // ignored and one at 1.8 sounds.
  if (collision.GetContact(0).point.y >= transform->position().y + 0.1f) return;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::drop, 1);
  canPlaySFX = false;
  Invoke(&ItemObject::ResetSFX, 0.6f);
}

void ItemObject::OnCollect() {
  // The hero's touch and the round's win may both come: the item is taken once.
  if (!gameObject->activeSelf()) return;
  const qm::Vec3 at = transform->position();
  // Hidden before anything else, so a second call stops at the active check.
  gameObject->SetActive(false);
  if (isKey) {
    if (Hero* h = LevelHero()) h->isKeyCollected = true;
    // A food key from an earlier attempt still marks the hero, but the record and the key count
    // are left alone.
    if (!(isFood && isCollected)) {
      const KeyPlace p = CurrentPlace();
      PrefInfo::SetKeyCollected(p.level, p.mode, p.round);
      PrefInfo::SetKey(PrefInfo::GetKey() + 1);
    }
  }
  Play(clip, 1);
  Effect(CollectEffect, at);
  if (GameController* gc = GameController::Instance) {
    gc->isKey = isKey, gc->isBanana = isBanana, gc->isTorch = isTorch;
    gc->isJewel = isJewel, gc->isScissor = isScissor;
  }
}

void ItemObject::Destroy() {
  // An item already collected is inactive, so it can no longer lose the round.
  if (!gameObject->activeSelf()) return;
  const qm::Vec3 at = transform->position();
  gameObject->SetActive(false);
  Play(destroySFX, 0.7f);
  Effect(DestroyEffect, at);
  LevelMap* map = LevelContext::SelectedMap();
  if (!map) return;
  map->Lose();
  if (auto* h = dynamic_cast<Hero*>(map->hero.get())) h->SadFace();
}

}  // namespace quill
