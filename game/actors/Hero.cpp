/*
 * Sets the hero up, plays its animations and turns what it touches into a win, a pick-up, a fight
 * or a death. Solid contacts pass through React, which checks the saw and clouds first, then stops
 * if totalCoin is above WinCoins, and only then handles goals and items. totalCoin thus counts
 * coins and also marks a finished hero, since reaching a goal sets it to GoalCoins. isActive is
 * the other shared gate: sequences clear it, and the coroutines for the sword and the
 * counter-attack set it again. Deaths end in Die, which takes effect once and reports the loss.
 */
#include "game/actors/Hero.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/LevelContext.h"
#include "game/flow/NormalLevelMap.h"
#include "game/fx/SoundManager.h"
#include "game/modes/LiquidDrop.h"
#include "game/progress/PrefInfo.h"

namespace quill {
QM_FIELDS_DERIVED(Hero, Character, anim, dieSFXs, poisonSFX, slashSFX, destroyDoorSFX, fakeChestSFX, runSFX, hipnoSFX,
                  shadow, isCarryingSword, isSword2, winSFXs, waypoint, mask, headPos)
// Only enters reach it: no stay events for its contacts.
QM_COLLISION_HOOKS(Hero)

namespace {
constexpr float RockImpulse = 4.5f, RockAbove = 0.3f;
constexpr float ChestImpulse = 5.0f, ChestAbove = 0.4f;
constexpr float SwordImpulse = 2.0f, SwordAbove = 0.4f;

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

Princess* Hero::PrincessOf(qm::GameObject* go) { return go ? go->GetComponentInParent<Princess>() : nullptr; }

void Hero::Awake() {
  if (!anim) return;
  std::string skin = std::to_string(PrefInfo::GetCurrentSkin(0));
  // The name serves a skeleton still to be built; one that already exists needs the SetSkin below.
  anim->initialSkinName = skin;
  if (anim->skeleton()) anim->skeleton()->SetSkin(skin);
}

void Hero::Start() {
  rb = GetComponent<qm::Rigidbody2D>();
  if (LevelMap* map = LevelContext::SelectedMap()) map->hero = this;
  SetAnim("idle" + SwordSuffix(), true);
  // Outside modes 0 and 1 this is false, and React then passes over both kinds of chest.
  canFoundGold = LevelContext::Mode() == 0 || LevelContext::Mode() == 1;
  if (shadow) shadow->SetActive(LevelContext::Mode() == 2);
  if (!LevelContext::NormalMap() || LevelContext::IsTreasureRound()) idle = 0.5f;
}

std::string Hero::SwordSuffix() const {
  if (!isCarryingSword) return "";
  return isSword2 ? "_sword2" : "_sword";
}

std::string Hero::RunAnimation() const {
  if (isCarryingSword) return "run" + SwordSuffix();
  return isHipnotized ? "run_carnivorous" : "run";
}

std::string Hero::CurrentAnimation() const { return anim ? anim->AnimationName() : ""; }

void Hero::SetAnim(const std::string& name, bool loop) {
  // SetAnimation drops whatever was queued on the track, so callers set first and queue after.
  if (anim && anim->state()) anim->state()->SetAnimation(0, name, loop);
}

void Hero::QueueAnim(const std::string& name, bool loop) {
  if (anim && anim->state()) anim->state()->AddAnimation(0, name, loop, 0);
}

void Hero::Halt() {
  if (rb) rb->SetVelocity({0, rb->velocity().y});
}

void Hero::Face(qm::Vec3 point, bool sameCountsAsRight) {
  float x = transform->position().x;
  SetFacing(transform, sameCountsAsRight ? point.x >= x : point.x > x);
}

void Hero::ReportMissionWin() {
  if (NormalLevelMap* nm = LevelContext::NormalMap()) nm->SetMissionWin();
}

void Hero::Stop(const std::string& animName, bool loop) {
  Halt();
  SetAnim(animName + SwordSuffix(), loop);
}

void Hero::Die(const std::string& animName) {
  if (isDead) return;
  if (animName != "hoada") ShowEffect(2, BodyPosition());
  // Set before the map hears of the loss, so a death that comes back in from there stops at the
  // guard.
  isDead = true;
  Stop(animName, false);
  if (LevelMap* map = LevelContext::SelectedMap()) map->Lose();
  if (rb) rb->mass = 10;
  gameObject->layer = DeadLayer;
  // The test is on part of the name: "gethit_poison" also draws from dieSFXs, while "die_cold"
  // plays poisonSFX.
  if (Contains(animName, "gethit"))
    PlayRandom(dieSFXs, 0.5f);
  else
    PlayClip(poisonSFX, 0.5f);
}

// A burnt hero reads as one at a glance: the flames and smoke of the burn effect where it
// stood, its own fire on the body, and the body charring as it falls over.
void Hero::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  // Read before Die sets isDead; otherwise the charring would never start.
  const bool wasDead = isDead;
  Die("gethit");
  if (!wasDead) StartCoroutine(DoChar());
}

qm::Routine Hero::DoChar() {
  if (!anim) co_return;
  const qm::Color from = anim->color;
  for (float t = 0; t < CharTime; t += qm::Time::deltaTime) {
    anim->color = qm::Color::Lerp(from, Charred, t / CharTime);
    co_await qm::NextFrame();
  }
  // The loop body runs only while t is under 0.6, so its last blend falls short of Charred and
  // this line completes it.
  anim->color = Charred;
}

void Hero::Crushed(float volume) {
  PlaySFX(SFX::bodydropchest, volume);
  Die("gethit");
}

void Hero::Kill(qm::Vec3 pos) {
  if (isDead) return;
  Face(pos, true);
  // The hero is still alive until dieTimer runs out; a quicker death makes the delayed one do
  // nothing.
  Invoke(&Hero::Die2, dieTimer);
}

// Unarmed, the hero falls 0.6 seconds later; with a sword it strikes back, and the other one is
// killed instead.
void Hero::Kill(Character* other) {
  if (isDead || !other) return;
  Face(other->GetRB() ? qm::Vec3(other->GetRB()->position()) : other->transform->position(), true);
  if (!isCarryingSword) {
    Invoke(&Hero::Die2, 0.6f);
    return;
  }
  isActive = false;
  Halt();
  // Saved before the stroke replaces it, so that DoCounterAttack can take up an interrupted run
  // again.
  lastAnim = CurrentAnimation();
  SetAnim("kill_sword2", false);
  QueueAnim(isSword2 ? "idle_sword2" : "idle_sword", true);
  StartCoroutine(DoCounterAttack(other));
}

qm::Routine Hero::DoCounterAttack(qm::ObjectRef<Character> other) {
  // With the stroke playing, the blow lands at 0.7 seconds and the hero is active again at 1.6.
  co_await qm::WaitForSeconds(CurrentAnimation() == "kill_sword2" ? 0.7f : 0.8f);
  PlayClip(slashSFX, 1);
  if (other) other->Kill(transform->position());
  co_await qm::WaitForSeconds(0.9f);
  if (goldTransform) Face(goldTransform->transform->position(), true);
  if (totalCoin > WinCoins - 1)
    SetAnim("win", true);
  else if (Contains(lastAnim, "run"))
    SetAnim(lastAnim, true);
  isActive = true;
}

// A dead hero stays down: a coin lost after the death must not stand the body up to look sad.
void Hero::SadFace() {
  if (isDead) return;
  Halt();
  isActive = false;
  if (isCarryingSword) {
    SetAnim("lose_sword2", false);
    return;
  }
  SetAnim("lose", false);
  QueueAnim("lose_loop", true);
}

void Hero::OpenChest() {
  isActive = false;
  jumpTimer = 1;
  PlayRandom(winSFXs, 1);
  Halt();
  SetAnim("key" + SwordSuffix(), false);
  // The controller's flags, not the hero's own: this win knows no shield.
  LevelContext::Items items = LevelContext::CarriedItems();
  // The first match wins, so a hero with both a key and a torch plays "win_key".
  if (items.isKey) QueueAnim("win_key", true);
  else if (items.isBanana) QueueAnim("win_banana", true);
  else if (items.isTorch) QueueAnim("win_torch", true);
  else if (items.isJewel) QueueAnim("win_diamond", true);
  else if (items.isScissor) QueueAnim("win_drag", true);
  else QueueAnim(isCarryingSword ? "win_sword_back" : "win", true);
}

void Hero::PickUpSword() {
  isCarryingSword = true;
  // Cleared here and set again by DoHideSword, so a caller that uses PickUpSword alone has to set
  // it back itself.
  isActive = false;
  isSword2 = false;
  SetAnim("getthesword", false);
  QueueAnim("idle_sword", true);
  PlayRandom(winSFXs, 1);
  Halt();
  foundGold = false;
  goldTransform = nullptr;
}

void Hero::GetSword(qm::GameObject* obj) {
  PickUpSword();
  StartCoroutine(DoHideSword(obj));
}

qm::Routine Hero::DoHideSword(qm::ObjectRef<qm::GameObject> sword) {
  co_await qm::WaitForSeconds(0.09f);
  if (sword) sword->SetActive(false);
  isActive = true;
}

qm::Routine Hero::DoBreakWall(qm::ObjectRef<qm::GameObject> wall) {
  co_await qm::WaitForSeconds(0.1f);
  PlayClip(slashSFX, 1);
  co_await qm::WaitForSeconds(0.25f);
  if (!wall) co_return;
  // The wall is already inactive when its renderer is looked up, hence the true passed there.
  wall->SetActive(false);
  // The shards take the wall's picture.
  auto* sr = wall->GetComponentInChildren<qm::SpriteRenderer>(true);
  for (int kind : {7, 10, 9}) ShowEffectOn(kind, sr);
  PlayClip(destroyDoorSFX, 1);
}

qm::Routine Hero::DoTrappedChest(qm::ObjectRef<qm::GameObject> chest) {
  co_await qm::WaitForSeconds(1);
  // Read before the chest is switched off; if it has gone, the blast happens where the hero
  // stands.
  qm::Vec3 at = chest ? chest->transform->position() : transform->position();
  if (chest) chest->SetActive(false);
  Die("gethit");
  ShowEffect(3, at);
  ShowEffect(4, at);
  PlayClip(fakeChestSFX, 0.7f);
}

void Hero::OnCollisionEnter2D(const qm::Collision2D& collision) {
  React({collision.gameObject, collision.MaxNormalImpulse(), collision.GetContact(0).point}, &collision);
}

bool Hero::CrushedFromAbove(const Contact& c, float minImpulse, float above) const {
  return c.maxImpulse >= minImpulse && c.point0.y > BodyPosition().y + above;
}

void Hero::React(const Contact& c, const qm::Collision2D* collision) {
  if (isDead || !c.other) return;
  qm::GameObject* other = c.other;
  const std::string& tag = other->tag;
  if (tag == "Saw") Crushed(0.8f);
  if (tag == "ToxicCloud") Die("gethit_poison");
  if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("die_cold");
  }
  // A won hero only minds the hazards above.
  if (totalCoin > WinCoins) return;
  if (tag == LiquidDrop::Tag) {
    if (auto* drop = other->GetComponent<LiquidDrop>(); drop && drop->isMagma) Burn();
  }

  if (isActive && tag == "Coin") {
    ++totalCoin;
    other->SetActive(false);
    // With 15 coins the level goes on; the sixteenth wins, unless the level is already decided.
    if (totalCoin > WinCoins && !LevelContext::IsLevelDone()) CoinWin();
  } else if (tag == "Rock" || tag == "Weight" || tag == "Sword") {
    if (CrushedFromAbove(c, RockImpulse, RockAbove)) Crushed(0.5f);
  } else if (canFoundGold && tag == "Chest" && isActive) {
    ReachChest(c);
  } else if (canFoundGold && tag == "BombChest") {
    ReachBombChest(c);
  } else if ((tag == "Princess" || tag == "Cage") && isActive) {
    ReachPrincess(other, tag == "Princess");
  } else if (tag == "Lavawall") {
    BreakLavaWall(other);
  }

  // A hero that one of the steps above has just killed picks nothing up.
  if (!isDead && !isFalling && !isCarryingSword && tag == "Sword" && isActive) {
    // For a body at height 0, a sword that lands at 0.5 with an impulse of 5 has already crushed
    // the hero above, one with 3 cuts it here, and the same 3 at 0.1 only hands it the sword.
    if (c.maxImpulse > SwordImpulse && c.point0.y > BodyPosition().y + SwordAbove) {
      PlayClip(slashSFX, 0.5f);
      Die("gethit");
    } else {
      GetSword(other);
    }
  }
  if (!isDead && (tag == "Item" || tag == "Food") && isActive) TakeItem(tag == "Food");
  if (collision) CheckGround(collision);
}

void Hero::ReachChest(const Contact& c) {
  // In mode 2 no chest can crush the hero, however hard it lands.
  if (LevelContext::Mode() != 2 && CrushedFromAbove(c, ChestImpulse, ChestAbove)) {
    Crushed(0.5f);
    return;
  }
  if (LevelContext::IsLevelDone()) return;
  // From here on React lets only the saw and clouds through, so the goal cannot be reached twice.
  totalCoin = GoalCoins;
  Face(c.other->transform->position(), true);
  Princess* chest = PrincessOf(c.other);
  if (chest && chest->isOpened) {
    Stop("lose", false);
    isActive = false;
    return;
  }
  OpenChest();
  // A chest without a chest of its own to open is still the goal.
  if (!chest || !chest->isDead) {
    if (chest) chest->Rescue();
    ReportMissionWin();
  }
}

// Starts like a true chest, with the glad sound and the key animation, but no win is reported; a
// second later DoTrappedChest kills the hero, and Die reports the loss.
void Hero::ReachBombChest(const Contact& c) {
  if (LevelContext::Mode() != 2 && CrushedFromAbove(c, ChestImpulse, ChestAbove)) {
    Crushed(0.5f);
    return;
  }
  if (LevelContext::IsLevelDone()) return;
  Face(c.other->transform->position(), true);
  isActive = false;
  jumpTimer = 1;
  PlayRandom(winSFXs, 1);
  Halt();
  SetAnim("key" + SwordSuffix(), false);
  Princess* chest = PrincessOf(c.other);
  if (chest && chest->isOpened) {
    Stop("idle", true);
    return;
  }
  StartCoroutine(DoTrappedChest(c.other));
  if (!chest || !chest->isDead) {
    // React's bomb-chest branch does not test isActive, so this is what keeps a second touch from
    // starting another blast.
    totalCoin = GoalCoins;
    if (chest) chest->Rescue();
  }
}

void Hero::ReachPrincess(qm::GameObject* other, bool isPrincess) {
  totalCoin = GoalCoins;
  Face(other->transform->position(), false);
  OpenChest();
  Princess* p = PrincessOf(other);
  // With the hero at 2 and the princess at 5, the hero faces right, and as 2 >= 5 is false she
  // faces left, so they look at each other. At the same x the hero faces left and she faces right.
  // A cage is not turned.
  if (isPrincess && p) SetFacing(p->transform, transform->position().x >= p->transform->position().x);
  if (p) p->Rescue();
  ReportMissionWin();
}

void Hero::BreakLavaWall(qm::GameObject* wall) {
  if (!isCarryingSword) {
    Burn();
    return;
  }
  Halt();
  foundGold = false;
  goldTransform = nullptr;
  isActive = false;
  SetAnim("kill_sword2", false);
  QueueAnim("win_sword", true);
  StartCoroutine(DoBreakWall(wall));
  // The win is reported at once, while the wall breaks only 0.35 seconds later in the coroutine.
  ReportMissionWin();
}

void Hero::CoinWin() {
  PlayRandom(winSFXs, 1);
  Halt();
  SetAnim(isCarryingSword ? "pin/catkiem_laycoin" : "getcoin", false);
  // These are the hero's own flags and the first match wins; with none set and no sword, "getcoin"
  // is followed by "win3" once and then "win" in a loop.
  if (isKey) QueueAnim("win_key", true);
  else if (isBanana) QueueAnim("win_banana", true);
  else if (isTorch) QueueAnim("win_torch", true);
  else if (isJewel) QueueAnim("win_diamond", true);
  else if (isScissor) QueueAnim("win_drag", true);
  else if (isShield) QueueAnim("win_shiel", true);
  else if (isCarryingSword) QueueAnim("pin/catkiem_laycoin_win", true);
  else {
    QueueAnim("win3", false);
    QueueAnim("win", true);
  }
  ReportWin();
}

void Hero::ReportWin() {
  if (LevelContext::Mode() == 0)
    ReportMissionWin();
  else if (LevelMap* map = LevelContext::SelectedMap())
    map->Finish();
}

void Hero::TakeItem(bool isFood) {
  SetAnim("getcoin", false);
  Halt();
  foundGold = false;
  goldTransform = nullptr;
  if (!isFood) {
    QueueAnim(isCarryingSword ? "idle_sword" : "idle", true);
    return;
  }
  // The food of a treasure round wins it; the food item itself reports the win.
  if (!LevelContext::IsTreasureRound()) return;
  // Replaces the "getcoin" set above at once, in its sword form if the hero is armed.
  Stop("win", true);
  PlayRandom(winSFXs, 1);
}

void Hero::OnTriggerEnter2D(qm::Collider2D* other) {
  // A trigger saw spares a hero past WinCoins, while a solid one still kills through React.
  if (isDead || totalCoin > WinCoins || !other) return;
  if (other->gameObject->CompareTag("Saw")) Crushed(0.8f);
  else if (other->gameObject->CompareTag("Magma")) Burn();
}

}  // namespace quill
