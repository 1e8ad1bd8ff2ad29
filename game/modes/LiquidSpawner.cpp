#include "game/modes/LiquidSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MetaballRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fx/SoundManager.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/MagmaSpawner.h"
#include "game/modes/WaterSpawner.h"

namespace quill {
QM_FIELDS(LiquidSpawner, id, isMagma, separatedRock, DropCount, dropSize, initSpeed, startDelay, delayBetweenDrops,
          isLoop, emitSize, fillColor, outlineColor, surface, physicsMaterial, dropMass, drag, gravityScale, maxSpeed)

namespace {
// An emitter inside a level copy that is being thrown away (a retry builds the new copy in
// the same frame) no longer holds on to drops.
bool IsGoing(const qm::GameObject* go) {
  for (; go; go = go->parent())
    if (go->IsDestroyPending()) return true;
  return false;
}
}  // namespace

void LiquidSpawner::Awake() { WakeUp(); }

void LiquidSpawner::WakeUp() {
  if (!instance) instance = this;
  if (gameObject->name.find("Magma") != std::string::npos) {
    isMagma = true;
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySFX(SFX::lavaAppear, 1);
  }
}

void LiquidSpawner::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LiquidSpawner::OnEnable() {
  Live.push_back(this);
  if (!WaterSpawner::Instance && !MagmaSpawner::Instance) return;
  LiquidDrop::Connect(qm::LiquidWorld::Get());
  SetUpDrops();
  if (qm::MetaballRenderer* s = surface.get()) {
    s->fillColor = fillColor;
    s->outlineColor = outlineColor;
    s->dropRadius = dropRadius;
  }
  if (SoundManager* sound = SoundManager::Instance) sound->PlayLavaSource();
}

// The liquid loop belongs to the round's liquids: once the last of them goes with its round,
// it must not hiss on over the next round or the home screen.
void LiquidSpawner::OnDisable() {
  std::erase(Live, this);
  if (Live.empty())
    if (SoundManager* sound = SoundManager::Instance) sound->StopLava();
  ReleaseDrops();
  if (qm::MetaballRenderer* s = surface.get()) s->SetDrops({}, dropRadius);
}

Spawner* LiquidSpawner::Pool() const {
  if (isMagma) return MagmaSpawner::Instance;
  return WaterSpawner::Instance;
}

int LiquidSpawner::Budget() const {
  int used = 0;
  for (LiquidSpawner* other : Live)
    if (other != this && !IsGoing(other->gameObject)) used += other->totalDrops;
  return std::max(0, MaxAwakeDrops - used);
}

void LiquidSpawner::SetUpDrops() {
  isSetUp = true;
  emitted = 0;
  emitTimer = startDelay;
  totalDrops = 0;
  dropObjects.clear();
  drops.clear();
  if (id == NoDropsId) return;
  Spawner* pool = Pool();
  if (!pool) {
    qm::Log::Warn("LiquidSpawner " + gameObject->name + ": no " + (isMagma ? "lava" : "water") + " pool");
    return;
  }
  int count = std::min(DropCount, Budget());
  if (count < DropCount)
    qm::Log::Warn("LiquidSpawner " + gameObject->name + ": " + std::to_string(DropCount) + " drops asked, " +
                  std::to_string(count) + " left of the round's " + std::to_string(MaxAwakeDrops));
  int layer = -1;
  for (int i = 0; i < count; ++i) {
    qm::GameObject* drop = pool->GetAt(i, id);
    auto* part = drop ? drop->GetComponent<LiquidDrop>() : nullptr;
    if (!part) break;
    drop->SetActive(false);
    if (layer < 0) layer = drop->layer;
    drop->layer = layer;
    drop->transform->localScale = qm::Vec3(dropSize, dropSize, 1);
    // The solver moves the drop; its body and collider stay what the drop is to others.
    if (auto* body = drop->GetComponent<qm::Rigidbody2D>()) body->SetEnabled(false);
    if (auto* circle = drop->GetComponent<qm::CircleCollider2D>()) {
      if (circle->radius * dropSize < MinDropRadius) circle->radius = MinDropRadius / dropSize;
      dropRadius = circle->radius * dropSize;
      circle->SetEnabled(false);
    }
    if (auto* sprite = drop->GetComponent<qm::SpriteRenderer>()) sprite->color = fillColor;
    part->SpawnerParent = this;
    dropObjects.emplace_back(drop);
    drops.emplace_back(part);
  }
  totalDrops = static_cast<int>(drops.size());
  ApplyMaterial();
}

// Drops touch at their radius, so the solver's particles sit a drop's width apart; the body's
// authored physics becomes its material's.
void LiquidSpawner::ApplyMaterial() const {
  qm::LiquidWorld& world = qm::LiquidWorld::Get();
  if (world.spacing() != 2 * dropRadius) world.SetSpacing(2 * dropRadius);
  qm::LiquidMaterial& m = world.material(isMagma ? qm::LiquidWorld::Lava : qm::LiquidWorld::Water);
  m.particleMass = dropMass;
  m.drag = drag;
  m.gravityScale = gravityScale;
  m.maxSpeed = maxSpeed > 0 ? maxSpeed : NoSpeedCap;
}

void LiquidSpawner::ReleaseDrops() {
  for (size_t i = 0; i < drops.size(); ++i)
    if (LiquidDrop* d = drops[i].get(); d && d->SpawnerParent.get() == this) {
      d->gameObject->SetActive(false);
      d->SpawnerParent = nullptr;
    }
  dropObjects.clear();
  drops.clear();
  totalDrops = 0;
  isSetUp = false;
}

// Every body starts as body 0 when the round wakes and the round numbers them just after: a
// body moving to another place hands the drops it shared back to the bodies still there.
void LiquidSpawner::SetId(int newId) {
  if (newId == id) return;
  const int oldId = id;
  id = newId;
  if (!isSetUp || !isActiveAndEnabled()) return;
  ReleaseDrops();
  SetUpDrops();
  for (LiquidSpawner* other : Live)
    if (other != this && other->isMagma == isMagma && other->id == oldId && other->isSetUp && !IsGoing(other->gameObject)) {
      other->ReleaseDrops();
      other->SetUpDrops();
    }
}

int LiquidSpawner::ActiveDropCount() const {
  int n = 0;
  for (auto& d : dropObjects)
    if (d && d->activeSelf()) ++n;
  return n;
}

void LiquidSpawner::Update() {
  if (!isSetUp || isRock || totalDrops == 0) return;
  if (emitted >= totalDrops && !isLoop) return;
  emitTimer -= qm::Time::deltaTime;
  // A whole body comes out in one frame; a stream one drop per delay. Never more than a
  // whole body in a frame, whatever the loop says.
  for (int n = 0; emitTimer <= 0 && n < totalDrops && (emitted < totalDrops || isLoop); ++n) {
    EmitNext();
    if (delayBetweenDrops > 0) emitTimer += delayBetweenDrops;
  }
}

void LiquidSpawner::EmitNext() {
  const int slot = emitted % totalDrops;
  ++emitted;
  LiquidDrop* part = drops[static_cast<size_t>(slot)].get();
  if (!part || part->SpawnerParent.get() != this) return;
  qm::GameObject* drop = part->gameObject;
  if (drop->activeSelf()) drop->SetActive(false);
  const qm::Vec2 centre = transform->position();
  qm::Vec2 at = centre;
  if (delayBetweenDrops > 0) {
    at.x += qm::Random::Range(-0.5f, 0.5f) * emitSize.x;
  } else {
    const float spacing = dropRadius * 2.1f;
    const int columns = std::max(1, static_cast<int>(emitSize.x / spacing));
    const qm::Vec2 origin = centre - emitSize * 0.5f;
    // Every other row sits half a drop across and each drop a hair off its place: drops stacked
    // in exact columns stand on each other like a solid when the floor under them goes.
    const int row = slot / columns;
    const float shift = row % 2 ? 0.5f : 0.0f;
    at = origin + qm::Vec2((static_cast<float>(slot % columns) + 0.5f + shift) * spacing +
                               qm::Random::Range(-0.02f, 0.02f) * spacing,
                           (static_cast<float>(row) + 0.5f) * spacing);
  }
  part->isMagma = isMagma;
  drop->transform->SetPosition(qm::Vec3(at.x, at.y, transform->position().z));
  drop->SetActive(true);
  part->Follow(qm::LiquidWorld::Get().Spawn(isMagma ? qm::LiquidWorld::Lava : qm::LiquidWorld::Water, at, initSpeed,
                                            drop->layer, bodyKey));
}

void LiquidSpawner::LateUpdate() {
  qm::MetaballRenderer* s = surface.get();
  if (!s) return;
  // Straight from the solver: a drop put away or hidden has no particle drawn.
  qm::LiquidWorld::Get().CollectBody(bodyKey, positions);
  s->fillColor = fillColor;
  s->SetDrops(positions, dropRadius);
}

void LiquidSpawner::MakeRock() {
  if (isRock) return;
  isRock = true;
  for (auto& d : drops)
    if (LiquidDrop* drop = d.get(); drop && drop->SpawnerParent.get() == this && drop->gameObject->activeSelf()) {
      drop->BecomeRock(qm::Random::Range(0.1f, 1.0f));
      drop->isRock = true;
    }
}

}  // namespace quill
