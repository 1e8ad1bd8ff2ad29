#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "game/actors/Creature.h"

namespace quill {

// A creature that walks a beat between waypoints and watches for a victim: the goblins, the
// spider and Medusa. The beat, the sight rays and the hop of a stuck walker are the same for
// all of them; what they look for and what they do on a sighting is their own.
class Hunter : public Creature {
 public:
  // Authored.
  qm::ObjectRef<qm::Transform> waypoint;  // its children are the points of the beat
  std::vector<Clip> goblinDieSFXs;         // one at random on death
  Clip goblinSlashSFX;                     // the strike or bite
  uint32_t mask = qm::Physics2D::AllLayers;
  qm::Vec2 offset{0, 0};  // ray origin beside the body; x becomes ±0.25 per ray
  float delayTime = 3;    // the pause at each point of the beat

  std::vector<qm::Vec3> points;
  int count = 0;
  float idleTimer = 0;
  bool first = false;
  float timer = 1;  // nothing is looked for until it runs out
  float angle = 1.5707964f;
  float deltaAngle = 0;
  bool foundHero = false;
  qm::ObjectRef<qm::GameObject> heroTransform;  // the victim
  qm::Vec2 vel{};
  bool drawSword = false;  // a strike is under way
  bool isActive = true;    // thinks and moves
  float jumpTimer = 0.2f;
  float posTimer = 0;
  qm::Vec3 lastPos{};

  static constexpr float RayLength = 10;
  static constexpr float RaySide = 0.25f;
  static constexpr float PatrolSpeed = 0.7f;

  void Start() override;
  // Ready to look for the next victim.
  void ResetArrow();

 protected:
  struct Beat {
    bool isByDistance;  // a point is reached within 0.4 of it; else within 0.2 in x
    std::string walk, idle;
    float hop;  // the stuck walker's hop impulse; 0 never hops
  };
  // One frame of the beat; nothing without a waypoint.
  void Patrol(const Beat& beat);
  // A stuck walker hops up when its hop clock has run out.
  void Hop(float impulse);
  bool IsStuck() const;
  void SamplePosition();
  // The ray of side k (+1 right, −1 left) at the angle whose sine and cosine are s and c.
  qm::RaycastHit2D Ray(int k, float s, float c) const;
  // The sweeping rays' next angle: 9° lower each frame, from 18° above to 22.5° below the
  // horizontal, each sweep starting 2° lower than the last, through ten offsets.
  void AdvanceSweep();
  qm::Vec3 Point(int index) const;
  bool CountsDown(float& clock);  // true while `clock` still runs

  static bool HasTag(qm::GameObject* go, std::initializer_list<const char*> tags);
};

}  // namespace quill
