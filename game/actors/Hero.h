#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"
#include "game/actors/Character.h"
#include "game/actors/Princess.h"

namespace qm {
// Only named here: the skeleton's header cannot share a file with the particle header (both
// declare a qm::Curve), and the game controller's header brings that one in.
class SkeletonAnimation;
}

namespace quill {

// The player's hero. It is not steered: every frame it fidgets, walks a scripted path when a
// map asks, notices when it falls, looks about for something worth running to and runs there.
// What touches it decides the level: hazards kill it, coins, chests, the princess, a cage or a
// lava wall win it; it picks up swords and fights back with one. It reports to the selected
// level map (Lose, Finish, or the normal map's SetMissionWin).
class Hero : public Character {
 public:
  using Character::Kill;

  // Authored.
  qm::ObjectRef<qm::SkeletonAnimation> anim;  // every animation plays on track 0
  std::vector<Clip> dieSFXs;                  // one of them for deaths by a "gethit" animation
  Clip poisonSFX;                             // every other death
  Clip slashSFX;                              // sword strokes; also being cut by a falling sword
  Clip destroyDoorSFX;
  Clip fakeChestSFX;
  Clip runSFX, hipnoSFX;
  qm::ObjectRef<qm::GameObject> shadow;       // shown in tower mode only
  bool isCarryingSword = false;
  bool isActive = true;                       // takes pick-ups, targets and movement
  bool isSword2 = false;
  bool isBanana = false, isKey = false, isTorch = false, isJewel = false, isScissor = false, isShield = false;
  bool isKeyCollected = false;                // cages become targets
  std::string lastAnim;
  int totalCoin = 0;                          // above 15 the level is won; 25 once a goal is reached
  std::vector<Clip> winSFXs;
  bool canFoundGold = false;                  // looks for targets by itself
  bool foundGold = false;
  qm::ObjectRef<qm::GameObject> goldTransform;  // the current target
  float jumpTimer = 1;
  bool isFalling = false;
  qm::ObjectRef<qm::Transform> waypoint;      // its children are the points of a scripted walk
  std::vector<qm::Vec3> points;
  int count = 0;
  bool followPoint = false, first = false;
  qm::Vec2 toPos{};
  qm::ObjectRef<Princess> currentChest;
  float idle = 2;                             // countdown to the next idle variation
  qm::ObjectRef<Character> plant;
  bool isHipnotized = false;

  // Movement.
  float timer = 1;                            // nothing is looked for in the first second
  float angle = 1.5707964f;
  uint32_t mask = qm::Physics2D::AllLayers;   // what sight rays can hit
  qm::Vec2 vel{};
  float deltaAngle = 0;
  qm::Vec3 lastPos{};
  // Physics steps taken when lastPos was sampled: the body only moves on steps, and one frame in
  // six has none, so "not moved since the sample" means stuck only once a step has run.
  float lastPosFixedTime = -1;
  float idleTimer = 0.2f;
  qm::Vec2 headPos{0, 0.4f};
  float posTimer = 0.1f;

  static constexpr int WinCoins = 15;    // more coins than this win
  static constexpr int GoalCoins = 25;   // set when a goal is reached: no more reactions
  static constexpr int DeadLayer = 20;
  // A burnt body's tint, reached over CharTime seconds.
  static constexpr qm::Color Charred{0.33f, 0.26f, 0.24f, 1};
  static constexpr float CharTime = 0.6f;

  // One solid contact as the reactions read it: what was touched, the largest normal impulse
  // over its points and where its first point is.
  struct Contact {
    qm::GameObject* other = nullptr;
    float maxImpulse = 0;
    qm::Vec2 point0{};
  };

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const qm::Collision2D& collision) override;
  void OnTriggerEnter2D(qm::Collider2D* other) override;
  // The reactions to one contact; `collision` (when there is one) goes on to the landing thud.
  void React(const Contact& contact, const qm::Collision2D* collision);

  void Kill(qm::Vec3 pos) override;
  void Kill(Character* other) override;
  void Die(const std::string& anim) override;
  void Die2() { Die("gethit"); }
  void Burn() override;
  void Follow(Character* plant) override;

  void Stop(const std::string& animName, bool loop);
  void Joy() { Stop("win", true); }
  void SadFace();
  void OpenChest();
  void GetSword(qm::GameObject* obj);
  void FollowPoint();
  void GoToChest(qm::Vec2 point);
  bool IsStuck() const;

  // "_sword2", "_sword" or "" by what the hero holds.
  std::string SwordSuffix() const;
  // "run" with the sword suffix, or "run_carnivorous" for a hypnotised unarmed hero.
  std::string RunAnimation() const;
  // The name on track 0 ("" without a skeleton).
  std::string CurrentAnimation() const;

 private:
  // The chest, cage or princess a collider belongs to, if any.
  static Princess* PrincessOf(qm::GameObject* go);
  void SetAnim(const std::string& name, bool loop);
  void QueueAnim(const std::string& name, bool loop);
  void Halt();  // horizontal motion stops; gravity keeps the vertical
  // Faces a point: mirrored (art faces left) when it lies to the right, or at the same x when
  // `sameCountsAsRight`.
  void Face(qm::Vec3 point, bool sameCountsAsRight);
  void Crushed(float volume);
  void ReportMissionWin();
  // The coin and lava-wall wins: the round's in the normal mode, the level's otherwise.
  void ReportWin();
  void PickUpSword();
  void CoinWin();
  void ReachChest(const Contact& c);
  void ReachBombChest(const Contact& c);
  void ReachPrincess(qm::GameObject* other, bool isPrincess);
  void BreakLavaWall(qm::GameObject* wall);
  void TakeItem(bool isFood);
  bool CrushedFromAbove(const Contact& c, float minImpulse, float above) const;

  // Movement steps of a frame.
  void IdleVariation();
  void WalkWaypoints();
  void WalkToPoint();
  bool Falling();  // true: the frame skips to the position sample
  enum class Next { Continue, Sample, EndFrame };
  Next Pursue();
  void LookAround();
  bool Sight(int side, float s, float c);
  void SamplePosition();
  // The solid collider of the hero's body.
  qm::Collider2D* Body() const;
  bool ReachGoalBeside();  // true when that ended the frame's decisions
  void Hop(float impulse, int side);

  qm::Routine DoCounterAttack(qm::ObjectRef<Character> other);
  qm::Routine DoBreakWall(qm::ObjectRef<qm::GameObject> wall);
  qm::Routine DoTrappedChest(qm::ObjectRef<qm::GameObject> chest);
  qm::Routine DoHideSword(qm::ObjectRef<qm::GameObject> sword);
  qm::Routine DoChar();
};

}  // namespace quill
