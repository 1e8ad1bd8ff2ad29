/*
 * Spawns, moves and draws sprites held in one packed array. Update feeds the frame time to
 * Simulate, which first ages and moves the living particles and then emits new ones, so a newborn
 * stays put until the next step. Two flags steer this: emitting lets new particles appear, while
 * playing outlasts a plain stop until the last particle has died. Positions are stored in the
 * simulation space and go through ToWorld for bounds and drawing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"

namespace qm {

QM_STRUCT(FloatRange, min, max)
QM_STRUCT(ParticleBurst, time, count)
QM_ENUM(EmitShape, Cone, Circle, Box)
QM_ENUM(SimulationSpace, Local, World)
QM_FIELDS_DERIVED(ParticleSystem, Renderer, duration, looping, playOnAwake, startLifetime, startSpeed, startSize,
                  startColor, gravityModifier, simulationSpace, maxParticles, rateOverTime, bursts, shape, shapeAngle,
                  shapeRadius, shapeBoxSize, colorOverLifetime, sizeOverLifetime, texture)

namespace {
constexpr float kGravity = -9.81f;
}

// Puts the ends in order first, so a range entered backwards is accepted; equal ends use up no
// random number.
float FloatRange::Pick() const { return min == max ? min : Random::Range(std::min(min, max), std::max(min, max)); }

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>()) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (!withChildren) return StopSelf(clear);
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) ps->StopSelf(clear);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    particles.clear();
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) ps->particles.clear();
}

void ParticleSystem::PlaySelf() {
  // A system that is still emitting keeps its cycle; one that was stopped but has particles left
  // starts a new cycle beside them.
  if (playing && emitting) return;
  playing = emitting = true;
  cycleTime = 0;
  emitDebt = 0;
  // Bursts at time 0 go off at once, as the effect starts.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0) Emit(b.count);
}

void ParticleSystem::StopSelf(bool clear) {
  emitting = false;
  if (clear) {
    particles.clear();
    playing = false;
  }
}

Vec2 ParticleSystem::ToWorld(Vec2 p) const {
  return simulationSpace == SimulationSpace::World ? p : Vec2(transform->TransformPoint(Vec3(p)));
}

void ParticleSystem::EmitOne() {
  // At the cap a request is dropped, not queued: Simulate has already taken it off emitDebt.
  if (static_cast<int>(particles.size()) >= maxParticles) return;
  Vec2 pos, dir{0, 1};
  switch (shape) {
    case EmitShape::Cone: {
      // The angle is measured from the up axis: 0 gives the direction (0, 1), 90 degrees gives
      // (-1, 0).
      float a = Random::Range(-shapeAngle, shapeAngle) * Mathf::Deg2Rad;
      dir = {-std::sin(a), std::cos(a)};
      pos = {Random::Range(-shapeRadius, shapeRadius), 0};
      break;
    }
    case EmitShape::Circle: {
      pos = Random::insideUnitCircle() * shapeRadius;
      // A point almost at the centre has no usable direction to normalise, so it goes up.
      dir = pos.SqrMagnitude() > 1e-10f ? pos.Normalized() : Vec2{0, 1};
      break;
    }
    case EmitShape::Box:
      pos = {Random::Range(-0.5f, 0.5f) * shapeBoxSize.x, Random::Range(-0.5f, 0.5f) * shapeBoxSize.y};
      break;
  }
  Particle p;
  p.velocity = dir * startSpeed.Pick();
  p.position = pos;
  // World particles take the emitter's placement once, here, and do not follow it afterwards.
  if (simulationSpace == SimulationSpace::World) {
    p.position = Vec2(transform->TransformPoint(Vec3(pos)));
    p.velocity = transform->TransformDirection(p.velocity);
  }
  // The floor keeps age / lifetime in Draw from dividing by zero.
  p.lifetime = std::max(startLifetime.Pick(), 1e-3f);
  p.size = startSize.Pick();
  p.color = startColor;
  particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vec2 g{0, kGravity * gravityModifier};
  // Gravity pulls along world y, so local particles need it turned into the emitter's space, or a
  // rotated emitter would tilt it.
  if (simulationSpace == SimulationSpace::Local && g.y != 0) g = transform->InverseTransformDirection(g);
  // Compacts in place: w never passes i, so survivors slide down over the dead and keep their
  // order.
  size_t w = 0;
  for (size_t i = 0; i < particles.size(); ++i) {
    Particle p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    particles[w++] = p;
  }
  particles.resize(w);

  if (!playing || !emitting) {
    if (playing && particles.empty()) playing = false;
    return;
  }
  float before = cycleTime;
  cycleTime += dt;
  // The interval excludes its start and includes its end, so a burst on the boundary of two steps
  // fires once.
  for (const ParticleBurst& b : bursts)
    if (b.time > before && b.time <= cycleTime) Emit(b.count);
  // The fraction carries over: at 10 per second and steps of 0.016 the debt grows by 0.16, reaches
  // 1.12 on the seventh step, emits one and keeps 0.12.
  emitDebt += rateOverTime * dt;
  int n = static_cast<int>(emitDebt);
  emitDebt -= static_cast<float>(n);
  Emit(n);
  if (cycleTime >= duration) {
    if (looping && duration > 0) {
      // With a duration of 5, a time of 5.02 wraps to 0.02. Bursts from 0 to 0.02 must fire now,
      // because the next step looks only past 0.02.
      cycleTime = std::fmod(cycleTime, duration);
      for (const ParticleBurst& b : bursts)
        if (b.time <= cycleTime) Emit(b.count);
    } else {
      emitting = false;
    }
  }
}

bool ParticleSystem::GetBounds(WorldBounds& out) const {
  if (particles.empty()) return false;
  float maxSize = 0;
  Vec2 first = ToWorld(particles[0].position);
  out = {first, first};
  for (const Particle& p : particles) {
    Vec2 w = ToWorld(p.position);
    out.min = {std::min(out.min.x, w.x), std::min(out.min.y, w.y)};
    out.max = {std::max(out.max.x, w.x), std::max(out.max.y, w.y)};
    maxSize = std::max(maxSize, p.size);
  }
  float scale = simulationSpace == SimulationSpace::Local ? std::fabs(transform->lossyScale().x) : 1.0f;
  // Draw extends half the size times the curve, so padding by the full size covers curve values up
  // to 2.
  Vec2 pad{maxSize * scale, maxSize * scale};
  out.min -= pad;
  out.max += pad;
  return true;
}

void ParticleSystem::Draw(RenderContext& ctx) {
  std::shared_ptr<Texture> tex = texture.get();
  if (!tex) {
    if (!dot) dot = Texture::SoftDot(32);
    tex = dot;
  }
  // Square on screen whatever the emitter's rotation: particles face the camera.
  float scale = simulationSpace == SimulationSpace::Local ? std::fabs(transform->lossyScale().x) : 1.0f;
  static const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Particle& p : particles) {
    float t = p.age / p.lifetime;
    float half = 0.5f * p.size * sizeOverLifetime.Evaluate(t) * scale;
    if (half <= 0) continue;
    Color c = p.color * colorOverLifetime.Evaluate(t);
    if (c.a <= 0) continue;
    Vec2 w = ToWorld(p.position);
    Vec2 corners[4] = {w + Vec2(-half, -half), w + Vec2(half, -half), w + Vec2(half, half), w + Vec2(-half, half)};
    ctx.Quad(tex.get(), corners, uv, c);
  }
}

}  // namespace qm
