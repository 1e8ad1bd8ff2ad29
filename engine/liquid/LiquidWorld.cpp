/*
 * Keeps the liquid's particles in a pool of slots and derives the constants for the density solver
 * from their spacing. An id pairs a slot with a generation, and calls resolve it through SlotOf,
 * so a stale id is ignored or gets a default answer. The per-slot arrays here grow together in
 * Spawn and do not shrink; Despawn and Clear mark slots dead and list them for reuse. A holder
 * takes a particle, may move or hide it, and releases it; drawnBody has to follow each change of
 * life or visibility.
 */
#include "engine/liquid/LiquidWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/liquid/ParticleHandle.h"

namespace qm {

// The order of the materials must match the Water and Lava index constants.
LiquidWorld::LiquidWorld() : materials{LiquidMaterial::Water(), LiquidMaterial::Lava()} { SetSpacing(0.1f); }

LiquidWorld::~LiquidWorld() = default;

LiquidWorld& LiquidWorld::Get() { return Engine::Current()->GetSystem<LiquidWorld>(); }

void LiquidWorld::SetSpacing(float s) {
  restSpacing = s;
  kernelRadius = 2 * s;
  // Rest density and the stiffness scale come from particles packed as tightly as they
  // settle (a triangular lattice), so a settled body stands still instead of breathing.
  const float h = kernelRadius, h2 = h * h;
  float density = 0, gradients2 = 0;
  for (int row = -4; row <= 4; ++row)
    for (int col = -4; col <= 4; ++col) {
      // Odd rows shift by half a spacing and rows lie sqrt(3)/2 apart, which puts all six nearest
      // neighbours at exactly s. The loops reach past the kernel radius of 2s on every side, and
      // the test below drops the excess.
      const Vec2 d{(col + 0.5f * (row & 1)) * s, row * s * 0.8660254f};
      const float r2 = d.SqrMagnitude();
      if (r2 >= h2) continue;
      const float q = h2 - r2;
      // The centre particle counts too. In units of s^6 it adds 4^3 = 64, the six neighbours at
      // distance s add 27 each and the six at sqrt(3) s add 1 each: 232 in all, or 0.000232 for s
      // = 0.1.
      density += q * q * q;
      const float r = std::sqrt(r2);
      if (r > 0) gradients2 += (h - r) * (h - r) * (h - r) * (h - r);
    }
  restDensity = density;
  const float gradientScale = 7.5f * h2 * h / restDensity;  // as in SolveDensity
  relaxation = 1.0f * gradients2 * gradientScale * gradientScale;
}

// The generation tells a slot's successive particles apart. If slot 5 was given out as generation
// 1, freed and reused as 2, the old id {5, 1} yields -1.
int LiquidWorld::SlotOf(ParticleId id) const {
  if (id.slot >= meta.size()) return -1;
  const Meta& m = meta[id.slot];
  return m.isAlive && m.generation == id.generation ? static_cast<int>(id.slot) : -1;
}

ParticleId LiquidWorld::Spawn(int materialIndex, Vec2 position, Vec2 velocity, int layer, int body) {
  if (live >= MaxParticles || materialIndex < 0 || materialIndex >= static_cast<int>(materials.size())) return {};
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(meta.size());
    meta.emplace_back();
    positions.emplace_back();
    velocities.emplace_back();
    drawnBody.push_back(NotDrawn);
    bodyOfSlot.push_back(0);
  }
  Meta& m = meta[slot];
  // The generation must survive the reset of Meta below, or old ids would match the new particle.
  // The first particle in a slot gets generation 1.
  const uint32_t generation = m.generation + 1;
  m = Meta{};
  m.generation = generation;
  m.materialIndex = static_cast<uint8_t>(materialIndex);
  m.isAlive = true;
  m.layer = layer;
  positions[slot] = position;
  velocities[slot] = velocity;
  bodyOfSlot[slot] = body;
  drawnBody[slot] = body;
  ++live;
  return {slot, generation};
}

void LiquidWorld::Despawn(ParticleId id) {
  const int s = SlotOf(id);
  // A second despawn of the same id stops here, which keeps the slot from entering the free list
  // twice.
  if (s < 0) return;
  meta[s].isAlive = false;
  drawnBody[s] = NotDrawn;
  ForgetTouches(meta[s]);
  freeSlots.push_back(static_cast<uint32_t>(s));
  --live;
}

void LiquidWorld::Clear() {
  // The list is rebuilt from every slot, so the ones already free must go first or they would
  // appear twice. Generations are kept, so ids from before stay stale once their slots are reused.
  freeSlots.clear();
  // Highest first, so the next round is handed slot 0 first, as a fresh pool would.
  for (size_t s = meta.size(); s-- > 0;) {
    meta[s].isAlive = false;
    drawnBody[s] = NotDrawn;
    ForgetTouches(meta[s]);
    freeSlots.push_back(static_cast<uint32_t>(s));
  }
  live = 0;
  contactList.clear();
  meetingList.clear();
}

// This clears the holder fields as well, so Take sets heldBy only after calling it.
void LiquidWorld::ForgetTouches(Meta& m) {
  m.touchCount = 0;
  m.touching.fill(nullptr);
  m.releasedBy = nullptr;
  m.heldBy = nullptr;
  m.wasMeeting = false;
}

bool LiquidWorld::IsAlive(ParticleId id) const { return SlotOf(id) >= 0; }

// A stale id gives the zero vector, which looks the same as a particle at the origin; IsAlive
// tells them apart.
Vec2 LiquidWorld::position(ParticleId id) const {
  const int s = SlotOf(id);
  return s < 0 ? Vec2{} : positions[s];
}

Vec2 LiquidWorld::velocity(ParticleId id) const {
  const int s = SlotOf(id);
  return s < 0 ? Vec2{} : velocities[s];
}

void LiquidWorld::SetVelocity(ParticleId id, Vec2 v) {
  const int s = SlotOf(id);
  if (s >= 0) velocities[s] = v;
}

int LiquidWorld::materialOf(ParticleId id) const {
  const int s = SlotOf(id);
  return s < 0 ? -1 : meta[s].materialIndex;
}

bool LiquidWorld::IsVisible(ParticleId id) const {
  const int s = SlotOf(id);
  return s >= 0 && !meta[s].isHidden;
}

ParticleHandle LiquidWorld::Handle(ParticleId id) { return ParticleHandle(*this, id); }

void LiquidWorld::CollectVisible(int materialIndex, std::vector<Vec2>& out) const {
  out.clear();
  for (size_t s = 0; s < meta.size(); ++s)
    if (meta[s].isAlive && !meta[s].isHidden && meta[s].materialIndex == materialIndex) out.push_back(positions[s]);
}

// No check of Meta is needed, since dead and hidden slots hold NotDrawn instead of their body.
void LiquidWorld::CollectBody(int body, std::vector<Vec2>& out) const {
  out.clear();
  const size_t n = drawnBody.size();
  for (size_t s = 0; s < n; ++s)
    if (drawnBody[s] == body) out.push_back(positions[s]);
}

// ---- held particles -----------------------------------------------------------------------

bool LiquidWorld::Take(ParticleId id, const Collider2D* holder) {
  const int s = SlotOf(id);
  if (s < 0) return false;
  Meta& m = meta[s];
  // A holder cannot take back a particle it has just released while releasedBy still names it;
  // otherwise it would catch it again on the way out. A null holder skips that test.
  if (m.isHeld || (holder && m.releasedBy == holder)) return false;
  // Whatever it touched is left behind: coming out of the holder it enters things afresh.
  ForgetTouches(m);
  m.isHeld = true;
  m.heldBy = holder;
  return true;
}

void LiquidWorld::Move(ParticleId id, Vec2 to) {
  const int s = SlotOf(id);
  if (s >= 0) positions[s] = to;
}

void LiquidWorld::Hide(ParticleId id) {
  const int s = SlotOf(id);
  if (s >= 0 && meta[s].isHeld) {
    meta[s].isHidden = true;
    drawnBody[s] = NotDrawn;
  }
}

void LiquidWorld::Release(ParticleId id, Vec2 withVelocity) {
  const int s = SlotOf(id);
  if (s < 0 || !meta[s].isHeld) return;
  Meta& m = meta[s];
  m.isHeld = false;
  m.isHidden = false;
  // Hide may have overwritten drawnBody, so the body given at Spawn is restored from bodyOfSlot.
  drawnBody[s] = bodyOfSlot[s];
  // The holder is handed over before heldBy is cleared, because Take compares against releasedBy.
  m.releasedBy = m.heldBy;
  m.heldBy = nullptr;
  velocities[s] = withVelocity;
}

bool LiquidWorld::IsHeld(ParticleId id) const {
  const int s = SlotOf(id);
  return s >= 0 && meta[s].isHeld;
}

}  // namespace qm
