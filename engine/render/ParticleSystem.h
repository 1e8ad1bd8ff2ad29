#pragma once
#include <memory>
#include <vector>

#include "engine/reflect/Assets.h"
#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace qm {

// A value drawn uniformly between two ends each time it is used.
struct FloatRange {
  float min = 1, max = 1;
  float Pick() const;
};

struct ParticleBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};

enum class EmitShape { Cone, Circle, Box };
enum class SimulationSpace { Local, World };

// Sprites emitted from the object, moving on their own under gravity, fading and shrinking
// over their lives. Emission runs for `duration` seconds per cycle (`looping` repeats it) at
// `rateOverTime` per second plus the bursts. Shapes emit along the object's up axis: a cone
// spreads up to `shapeAngle` degrees either side from a base of `shapeRadius`; a circle sends
// particles outwards from random points inside it; a box emits upwards from inside
// `shapeBoxSize`. It simulates in Update with the scaled frame time.
class ParticleSystem : public Renderer {
 public:
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{2, 2};
  FloatRange startSize{0.2f, 0.2f};
  Color startColor = Color::White();
  float gravityModifier = 0;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  EmitShape shape = EmitShape::Cone;
  float shapeAngle = 25;
  float shapeRadius = 0.1f;
  Vec2 shapeBoxSize{1, 1};
  Gradient colorOverLifetime;
  Curve sizeOverLifetime;
  AssetRef<Texture> texture;  // empty: a soft round dot

  struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };

  // These act on every particle system below this object too, unless told otherwise.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing; }
  bool isEmitting() const { return playing && emitting; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }
  int particleCount() const { return static_cast<int>(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  float time() const { return cycleTime; }

  // Advances the simulation; Update calls it with the frame time.
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;
  bool GetBounds(WorldBounds& out) const override;
  void Draw(RenderContext& ctx) override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void EmitOne();
  Vec2 ToWorld(Vec2 p) const;

  std::vector<Particle> particles;
  bool playing = false;
  bool emitting = false;
  float cycleTime = 0;
  float emitDebt = 0;
  std::shared_ptr<Texture> dot;
};

}  // namespace qm
