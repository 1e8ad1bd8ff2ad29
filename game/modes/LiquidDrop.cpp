#include "game/modes/LiquidDrop.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision2D.h"
#include "engine/reflect/Instantiate.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"
#include "game/modes/Gold.h"
#include "game/modes/LiquidSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/Bomb.h"
#include "game/objects/ItemObject.h"
#include "game/ui/SettingPanel.h"

namespace quill {
QM_FIELDS(LiquidDrop, isMagma, lightSR, waterPsprefab, magmaPsPrefab)
// Only enters reach it: no stay events for its contacts.
QM_COLLISION_HOOKS(LiquidDrop)

void LiquidDrop::Start() {
  // Only some drops carry an effect: a few bubbles or sparks read as a lively body, one per
  // drop would cost more than the drops.
  if (!isMagma && waterPsprefab && qm::Random::value() < 0.25f) {
    waterObj = qm::Instantiate(waterPsprefab.get(), gameObject);
    waterObj->SetActive(true);
  }
  if (isMagma && magmaPsPrefab && qm::Random::value() < 0.2f) {
    magmaPS = qm::Instantiate(magmaPsPrefab.get(), gameObject);
    magmaPS->SetActive(true);
  }
  if (qm::SpriteRenderer* glow = lightSR.get()) glowColor = glow->color;
  isStarted = true;
  ApplyLooks();
}

void LiquidDrop::OnEnable() {
  isRock = false;
  settingsListener = SettingPanel::onChangedListener.Add([this] { ApplyLooks(); });
  if (isStarted) ApplyLooks();
}

void LiquidDrop::OnDisable() {
  // A drop put away (the round ended, the pool was cleared) must not leave a rock behind later.
  CancelInvoke(&LiquidDrop::DoRock);
  SettingPanel::onChangedListener.Remove(settingsListener);
  if (particle.IsNone()) return;
  if (AtSlot(particle) == this) BySlot[particle.slot] = nullptr;
  if (qm::LiquidWorld* world = qm::Engine::Current() ? qm::Engine::Current()->FindSystem<qm::LiquidWorld>() : nullptr)
    world->Despawn(particle);
  particle = {};
}

void LiquidDrop::Follow(qm::ParticleId id) {
  particle = id;
  if (id.IsNone()) return;
  if (BySlot.size() <= id.slot) BySlot.resize(id.slot + 1, nullptr);
  BySlot[id.slot] = this;
}

LiquidDrop* LiquidDrop::AtSlot(qm::ParticleId id) {
  if (id.IsNone() || id.slot >= BySlot.size()) return nullptr;
  LiquidDrop* drop = BySlot[id.slot];
  return drop && drop->particle == id ? drop : nullptr;
}

void LiquidDrop::Connect(qm::LiquidWorld& world) {
  if (world.onStepped) return;
  // A new world: whatever drops an earlier one moved are gone with it.
  BySlot.clear();
  world.onStepped = &LiquidDrop::FollowParticles;
  world.onContact = [](const qm::LiquidContact& c) { Deliver(c); };
  world.onMeeting = [](const qm::LiquidMeeting& m) { Deliver(m); };
}

void LiquidDrop::FollowParticles() {
  qm::LiquidWorld& world = qm::LiquidWorld::Get();
  for (LiquidDrop* drop : BySlot) {
    if (!drop || !world.IsAlive(drop->particle)) continue;
    const qm::Vec2 p = world.position(drop->particle);
    drop->transform->SetPosition(qm::Vec3(p.x, p.y, drop->transform->position().z));
  }
}

void LiquidDrop::Deliver(const qm::LiquidContact& contact) {
  LiquidDrop* drop = AtSlot(contact.particle);
  if (!drop || !contact.collider) return;
  qm::GameObject* other = contact.collider->gameObject;
  if (!contact.isTrigger) drop->OnLiquidContact(other);
  // The piece touched hears the drop as it heard a drop's body: a collision (or trigger)
  // enter with the drop's own collider, body and object.
  auto* own = drop->GetComponent<qm::CircleCollider2D>();
  qm::Collision2D hit;
  hit.collider = own;
  hit.rigidbody = drop->GetComponent<qm::Rigidbody2D>();
  hit.gameObject = drop->gameObject;
  hit.transform = drop->transform;
  hit.otherCollider = contact.collider;
  hit.otherRigidbody = contact.collider->attachedRigidbody();
  hit.relativeVelocity = qm::LiquidWorld::Get().velocity(contact.particle) -
                         (hit.otherRigidbody ? hit.otherRigidbody->velocity() : qm::Vec2{});
  auto tell = [&](qm::GameObject* go) {
    // By index: a handler may add components or put the drop away.
    for (size_t i = 0; i < go->Components().size(); ++i) {
      if (!drop->gameObject->activeInHierarchy()) return;
      qm::Component* c = go->Components()[i].get();
      if (!c->isActiveAndEnabled()) continue;
      if (contact.isTrigger)
        c->OnTriggerEnter2D(own);
      else
        c->OnCollisionEnter2D(hit);
    }
  };
  tell(other);
  if (hit.otherRigidbody && hit.otherRigidbody->gameObject != other) tell(hit.otherRigidbody->gameObject);
}

void LiquidDrop::Deliver(const qm::LiquidMeeting& meeting) {
  LiquidDrop* drop = AtSlot(meeting.particle);
  LiquidDrop* other = AtSlot(meeting.other);
  if (drop && other) drop->OnLiquidContact(other->gameObject);
}

void LiquidDrop::ApplyLooks() {
  const bool isLow = SettingPanel::Instance && SettingPanel::Instance->isLowSettings;
  if (waterObj) waterObj->SetActive(!isLow);
  if (magmaPS) magmaPS->SetActive(!isLow);
  if (qm::SpriteRenderer* glow = lightSR.get()) glow->SetEnabled(isMagma);
}

void LiquidDrop::Update() {
  if (!isMagma) return;
  qm::SpriteRenderer* glow = lightSR.get();
  if (!glow) return;
  const float sine = EffectManager::Instance ? EffectManager::Instance->GetSinValue() : 0;
  qm::Color c = glowColor;
  c.a = 0.5f + sine / 10;
  glow->color = c;
}

void LiquidDrop::BecomeRock(float delay) { Invoke(&LiquidDrop::DoRock, delay); }

void LiquidDrop::DoRock() {
  gameObject->SetActive(false);
  // Four drops in ten vanish: a whole body leaving one rock per drop would bury the level.
  if (qm::Random::value() <= 0.4f) return;
  if (RockSpawner* rocks = RockSpawner::Instance) rocks->PlaceRock(transform->position());
}

void LiquidDrop::OnCollisionEnter2D(const qm::Collision2D& collision) { OnLiquidContact(collision.gameObject); }

void LiquidDrop::OnLiquidContact(qm::GameObject* other) {
  // What this step's earlier contacts took away (a burnt coin, a drop turned) no longer acts.
  if (!other || !other->activeInHierarchy() || !gameObject->activeInHierarchy() || isRock) return;
  LiquidSpawner* owner = SpawnerParent.get();
  if (owner && owner->isRock) return;
  const bool isSeparated = owner && owner->separatedRock;

  if (other->CompareTag(Tag)) {
    LiquidDrop* drop = other->GetComponent<LiquidDrop>();
    if (drop && drop->isMagma != isMagma) {
      if (SoundManager* sound = SoundManager::Instance) sound->StopLava();
      if (isSeparated || !owner)
        BecomeRock(0.25f);
      else
        owner->MakeRock();
      isRock = true;
      return;
    }
  }
  if (isSeparated && other->CompareTag("Rock")) {
    if (SoundManager* sound = SoundManager::Instance) sound->StopLava();
    BecomeRock(0.25f);
    isRock = true;
    return;
  }
  if (isMagma && other->CompareTag("Coin")) {
    if (COIN_COUNT % 4 == 0) {
      if (EffectManager* fx = EffectManager::Instance)
      if (EffectAbstract* effect = fx->Get(0)) effect->Active(transform->position());
      COIN_COUNT = 0;
    }
    ++COIN_COUNT;
    if (Gold* coin = other->GetComponent<Gold>()) coin->Destroy();
    return;
  }
  if (isMagma && other->CompareTag("Bomb")) {
    if (Bomb* bomb = other->GetComponent<Bomb>()) bomb->Explode();
    return;
  }
  if (isMagma && (other->CompareTag("Food") || other->CompareTag("Item"))) {
    if (EffectManager* fx = EffectManager::Instance)
      if (EffectAbstract* effect = fx->Get(0)) effect->Active(transform->position());
    if (ItemObject* item = other->GetComponent<ItemObject>()) item->Destroy();
    return;
  }
  if (other->CompareTag("Ground")) {
    if (isMagma)
      Splash(LAVA_COUNT, 4, 0.6f);
    else
      Splash(WATER_COUNT, 5, 0.45f);
  }
}

// Splashes are thinned out: a body landing is a hundred ground hits in a few frames.
void LiquidDrop::Splash(int& counter, int every, float volume) {
  if (counter % every == 0) {
    if (SoundManager* sound = SoundManager::Instance)
      if (SoundPrefab* clips = sound->soundPrefab.get())
        sound->PlaySFX(isMagma ? clips->GetLavaClip() : clips->GetWaterClips(), volume);
    counter = 0;
  }
  ++counter;
}

}  // namespace quill
