/*
 * Sorts contacts into knocks and detonations, then resolves the blast with a fan of rays. Explode
 * latches the bomb and schedules DelayExplode, which does the damage. During the sweep coins
 * vanish and creatures die at once, while walls and loose bodies are gathered and dealt with
 * afterwards.
 */
#include "game/objects/Bomb.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/fx/Vibration.h"

namespace quill {
QM_FIELDS(Bomb, clips, crashWallSFXs, impactSFX, distance, force, durable)
QM_COLLISION_HOOKS(Bomb)

namespace {
void Effect(int kind, qm::Vec3 at) {
  if (!EffectManager::Instance) return;
  if (EffectAbstract* fx = EffectManager::Instance->Get(kind)) fx->Active(at);
}

bool IsTouchTag(const qm::GameObject* go) {
  for (const char* tag : {"ChestCheckPoint", "Goblin", "Hero", "Princess"})
    if (go->CompareTag(tag)) return true;
  return false;
}
}  // namespace

void Bomb::PlayRandom(const std::vector<Clip>& set, float volume) {
  if (set.empty() || !SoundManager::Instance) return;
  SoundManager::Instance->PlaySFX(set[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(set.size())))], volume);
}

void Bomb::OnCollisionEnter2D(const qm::Collision2D& collision) {
  if (isSetOff || !collision.gameObject) return;
  // With the default limits, a contact at 4.5 sets it off, one at 3 only knocks and one at 1.5
  // does nothing.
  const float speed = collision.relativeVelocity.Magnitude();
  if (IsTouchTag(collision.gameObject)) {
    Explode();
    Knock();
  } else if (collision.gameObject->CompareTag("Saw") || speed >= durable) {
    // A saw is a blade: it cuts the bomb open whatever its speed.
    Explode();
  } else if (speed >= KnockSpeed && canPlaySFX) {
    Knock();
  }
}

void Bomb::Knock() {
  // Further plain knocks stay silent until ResetSFX runs a second later.
  canPlaySFX = false;
  Invoke(&Bomb::ResetSFX, 1);
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(impactSFX, 0.8f);
}

void Bomb::Explode() {
  if (isSetOff) return;
  isSetOff = true;
  if (auto* box = GetComponent<qm::Collider2D>()) box->SetEnabled(false);
  // Waits one frame's time; the 1/60 s stands in when deltaTime is zero.
  Invoke(&Bomb::DelayExplode, qm::Time::deltaTime > 0 ? qm::Time::deltaTime : 1.0f / 60);
}

void Bomb::DelayExplode() {
  const qm::Vec3 o = transform->position();
  gameObject->SetActive(false);
  Vibration::Vibrate(100);
  Effect(3, o);
  Effect(4, o);
  PlayRandom(clips, 0.7f);

  std::vector<qm::GameObject*> walls;
  std::vector<qm::Collider2D*> loose;
  // Summed in single precision like the angle it stands for: the rounding gives a 37th ray,
  // almost the first again.
  for (float theta = 0; theta < 2 * qm::Mathf::PI; theta += RayStep) {
    // Sine comes first, so the sweep starts straight up and turns clockwise: a quarter turn gives
    // (1, 0).
    const qm::Vec2 dir{std::sin(theta), std::cos(theta)};
    qm::RaycastHit2D hit = qm::Physics2D::Raycast(qm::Vec2(o), dir, distance);
    if (!hit) continue;
    qm::GameObject* go = hit.gameObject;
    // Several rays can meet one wall, so the search keeps its effect to one.
    if (go->CompareTag("BrokenWall") && std::find(walls.begin(), walls.end(), go) == walls.end()) {
      walls.push_back(go);
      Effect(5, go->transform->position());
    }
    if (go->CompareTag("Coin") || go->CompareTag("RawGold")) {
      go->SetActive(false);  // blown away, not burnt: no lost coin
    } else if (Character* c = go->GetComponentInParent<Character>()) {
      // A creature wide enough to meet several rays gets this call once for each, so Kill has to
      // bear repeats, as WeightChest does by checking isDead.
      c->Kill(o);
    } else if (std::find(loose.begin(), loose.end(), hit.collider) == loose.end()) {
      // Kept once per collider, so the push does not grow with the number of rays that hit it.
      loose.push_back(hit.collider);
    }
  }
  // Walls stay up until the sweep ends, so they shield what is behind them from every ray.
  for (qm::GameObject* wall : walls) wall->SetActive(false);
  if (!walls.empty()) PlayRandom(crashWallSFXs, 1);
  for (qm::Collider2D* c : loose) {
    qm::Rigidbody2D* body = c->attachedRigidbody();
    // A smashed wall was gathered as loose too; being inactive by now, it is skipped.
    if (!body || !c->gameObject->activeInHierarchy()) continue;
    qm::Vec2 away = body->position() - qm::Vec2(o);
    // The push has the same strength at any distance in reach; a body exactly at the centre has no
    // direction and gets none.
    if (away.Magnitude() > 0) body->AddForce(away.Normalized() * force, qm::ForceMode2D::Impulse);
  }
}

}  // namespace quill
