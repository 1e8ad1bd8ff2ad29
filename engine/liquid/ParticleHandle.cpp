/*
 * Passes each call on to the world together with the stored id, so the handle holds no particle
 * state of its own. It does not own the world, which must outlive it.
 */
#include "engine/liquid/ParticleHandle.h"

#include "engine/liquid/LiquidWorld.h"

namespace qm {

bool ParticleHandle::Take(const Collider2D* holder) { return world->Take(particle, holder); }

void ParticleHandle::Stop() { world->SetVelocity(particle, {}); }

void ParticleHandle::Move(Vec2 to) { world->Move(particle, to); }

void ParticleHandle::Hide() { world->Hide(particle); }

void ParticleHandle::Release(Vec2 velocity) { world->Release(particle, velocity); }

bool ParticleHandle::IsHeld() const { return world->IsHeld(particle); }

bool ParticleHandle::IsAlive() const { return world->IsAlive(particle); }

}  // namespace qm
