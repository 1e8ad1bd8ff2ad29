/*
 * Drives a goblin that patrols until a ray sights living prey, then chases and strikes it. Update
 * switches between the two on foundHero and stops altogether once isActive is false or the goblin
 * is dead. Collisions go through React, which picks a death, a burn or a coin by the other
 * object's tag. The various deaths end in Die, which takes effect once.
 */
#include "game/actors/Goblin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Hero.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS_DERIVED(Goblin, Hunter, winSFXs)
QM_COLLISION_HOOKS(Goblin)

namespace {
constexpr float ChaseHop = 7, PatrolHop = 3;
constexpr float StrikeReachX = 0.55f, StrikeReachY = 0.3f;
constexpr float GiveUpX = 0.2f, GiveUpY = 1;
constexpr float SlashDelay = 0.5f;
constexpr float SightEvery = 0.2f;
constexpr float KnockImpulse = 2;
constexpr float GoneAfter = 1, GoneAfterStill = 3;  // frozen or stone bodies stay longer
}  // namespace

void Goblin::Start() {
  Hunter::Start();
  SetAnim("idle", true);
}

std::vector<std::string> Goblin::AnimationNames() const {
  return {"idle", "run", "walk2", "attack", "getcoin", "win", "die", "die_poisongas", "frezzen", "hoada"};
}

void Goblin::Update() {
  if (isDead || !isActive || !rb) return;
  if (foundHero) {
    Chase();
  } else {
    // Sight is checked only while patrolling; a goblin in chase keeps its prey.
    Patrol({false, "run", "idle", PatrolHop});
    LookAround();
  }
  SamplePosition();
}

void Goblin::Face(float velX) {
  // Zero counts as left.
  side = velX > 0 ? 1 : -1;
  // Touches the scale only when the direction changes.
  if (side == lastSide) return;
  lastSide = side;
  FaceRight(velX > 0);
}

void Goblin::Chase() {
  if (!heroTransform) {
    ResetArrow();
    return;
  }
  Hop(ChaseHop);
  qm::Vec2 body = rb->position();
  qm::Vec2 target = qm::Vec2(heroTransform->transform->position());
  // Only the direction depends on the prey; the speed is 1 either way, and the vertical speed is
  // left to gravity and hops.
  vel.x = body.x > target.x ? -1.0f : 1.0f;
  Face(vel.x);
  rb->SetVelocity({vel.x, rb->velocity().y});
  float dx = std::abs(body.x - target.x), dy = std::abs(body.y - target.y);
  // Both distances must be small: 0.4 across and 0.2 up is in reach, 0.4 across and 0.5 up is not.
  if (dx < StrikeReachX && dy < StrikeReachY && !drawSword) {
    // The prey is almost straight above or below but over 1 unit away, where walking cannot bring
    // it closer, so the goblin drops it.
    Strike(heroTransform->GetComponentInParent<Character>());
  } else if (dx < GiveUpX && dy > GiveUpY && !drawSword) {
    SetAnim("idle", true);
    Halt();
    vel.x = 0;
    heroTransform = nullptr;
    ResetArrow();
  }
}

void Goblin::Strike(Character* victim) {
  vel.x = 0;
  Halt();
  drawSword = true;
  // Update returns early from now on, so the goblin neither chases nor patrols after its strike.
  isActive = false;
  // Remembered so that Die can call off a blow still pending on the victim.
  killCharacter = victim;
  // A plant is not struck: the goblin stands spellbound beside it until it is eaten.
  if (!victim || heroTransform->CompareTag("Plant")) return;
  auto* hero = dynamic_cast<Hero*>(victim);
  if (!hero || !hero->isCarryingSword) PlayClipLater(goblinSlashSFX, 1, SlashDelay);
  // Against a hero with a sword the goblin only stands idle, without slash sound or attack
  // animation, but the hero is still told of the attack and settles the outcome.
  if (hero && hero->isCarryingSword) {
    SetAnim("idle", true);
    hero->Kill(static_cast<Character*>(this));
  } else {
    SetAnim("attack", false);
    QueueAnim("idle", true);
    // A hero is told who attacks; other victims only get the position the blow comes from.
    if (hero)
      hero->Kill(static_cast<Character*>(this));
    else
      victim->Kill(BodyPosition());
  }
  ResetArrow();
}

void Goblin::LookAround() {
  if (CountsDown(timer)) return;
  timer = 0;
  // Taken before the sweep advances, so both rays of this look use the same angle.
  float s = std::sin(angle), c = std::cos(angle);
  AdvanceSweep();
  // The second ray is cast only if the first found no prey.
  if (!Sight(1, s, c)) Sight(-1, s, c);
}

bool Goblin::Sight(int k, float s, float c) {
  qm::RaycastHit2D hit = Ray(k, s, c);
  if (!hit) return false;
  qm::GameObject* go = hit.gameObject;
  if (heroTransform && go == heroTransform.get()) return false;
  // The tag alone is not enough: a dead creature keeps its tag but is no prey.
  if (!HasTag(go, {"Hero", "Spider", "Princess", "Plant"}) || !LivingCharacterOf(go)) return false;
  foundHero = true;
  timer = SightEvery;
  heroTransform = go;
  // Only the sign matters for facing; Chase sets the speed anew each frame.
  vel.x = (qm::Vec2(go->transform->position()) - qm::Vec2(BodyPosition())).Normalized().x;
  Face(vel.x);
  SetAnim(go->CompareTag("Plant") ? "walk2" : "run", true);
  return true;
}

void Goblin::OnCollisionEnter2D(const qm::Collision2D& collision) {
  // Runs before the thud check, so a goblin killed by this very contact makes no landing sound.
  React(Read(collision));
  if (!isDead && collision.gameObject && collision.gameObject->CompareTag("Ground")) CheckGround(&collision);
}

void Goblin::React(const Contact& c) {
  if (isDead || !c.other) return;
  const std::string& tag = c.other->tag;
  if (tag == "Chest" || tag == "BombChest" || tag == "Rock" || tag == "Weight" || tag == "Sword") {
    // Needs an impulse of at least 2 at a point above the body's position, so a goblin that walks
    // into a chest or stands on one is unharmed.
    if (HitFromAbove(c, KnockImpulse, 0)) {
      PlaySFX(SFX::bodydropchest, 0.5f);
      Die("die");
    }
  } else if (tag == "Saw") {
    PlaySFX(SFX::bodydropchest, 0.8f);
    Die("die");
  } else if (tag == "ToxicCloud") {
    Die("die_poisongas");
  } else if (tag == "FrostCloud") {
    PlaySFX(SFX::ice, 1);
    Die("frezzen");
  } else if (IsMagma(c.other)) {
    Burn();
  } else if (tag == "Coin" && isActive) {
    // Only an active goblin picks up coins; one that has struck or already won leaves them.
    TakeCoin(c.other);
  }
}

void Goblin::TakeCoin(qm::GameObject* coin) {
  ++totalCoin;
  // Hidden at once so that it cannot be collected again.
  coin->SetActive(false);
  // Coins up to StolenCoins vanish without consequence; the next one loses the level, unless it is
  // already decided.
  if (totalCoin <= StolenCoins || LevelContext::IsLevelDone()) return;
  PlayRandom(winSFXs, 1);
  isActive = false;
  Halt();
  SetAnim("getcoin", false);
  QueueAnim("win", true);
  if (LevelMap* map = Map()) map->Lose();
}

// Saws may be triggers as well as solid bodies, so the same death is handled here.
void Goblin::OnTriggerEnter2D(qm::Collider2D* other) {
  if (isDead || !other || !other->gameObject->CompareTag("Saw")) return;
  PlaySFX(SFX::bodydropchest, 0.8f);
  Die("die");
}

void Goblin::Kill(qm::Vec3) { Die("die"); }

void Goblin::Burn() {
  PlaySFX(SFX::smoke, 0.3f);
  ShowEffect(0, BodyPosition());
  SetFire();
  Die("die");
}

void Goblin::Die(const std::string& animName) {
  // Several hazards can strike in the same step; the guard keeps the effects, the sounds and the
  // level check from repeating.
  if (isDead) return;
  // Marks the goblin dead first, so the level check below already sees it as dead.
  DeathCommon(10);
  // The blow it struck has not landed yet: a hero clubbed a moment ago lives.
  if (killCharacter) {
    killCharacter->CancelInvoke();
    killCharacter = nullptr;
  }
  ShowEffect(11, BodyPosition());
  CheckLevel();
  PlayRandom(goblinDieSFXs, 1);
  SetDrawOrder(DeadDrawOrder);
  SetAnim(animName, false);
  // Bodies of the two still poses stay for 3 seconds, others for 1, before they go up in smoke.
  Invoke(&Character::Disappear, animName == "frezzen" || animName == "hoada" ? GoneAfterStill : GoneAfter);
}

}  // namespace quill
