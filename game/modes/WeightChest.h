#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/actors/Character.h"

namespace quill {

// The weighing chest at the bottom of a gold round. It counts the coins that reach it, shows
// how full it is and sinks as it fills; blown up by a bomb, it loses the level.
//
// `require` is what the chest still waits for: every coin and nugget the round placed, less
// each one that left play without arriving (cut, burnt, blown away). So the round is won once
// all the gold still in play has arrived, and never waits for a coin that is gone.
class WeightChest : public Character {
 public:
  int count = 0;
  int require = 30;
  qm::ObjectRef<qm::Text> percentText;
  float defaultPos = 0;
  float toPos = -3.277f;
  qm::ObjectRef<qm::GameObject> lightObj;
  qm::AssetRef<qm::AudioClip> hurtSFX, dingSFX;
  qm::ObjectRef<qm::Transform> _transform;
  float percent = 0;
  qm::Vec3 pos;
  qm::ObjectRef<qm::SpriteRenderer> sr, sr2;
  bool isWon = false;

  static constexpr int GlowFrom = 6;
  static constexpr float DingGap = 0.08f;
  static constexpr float TextAbove = 0.2f;

  void Start() override;
  void Update() override;
  // The fill text sits on a screen canvas: it is kept over the chest as it sinks and scrolls.
  void LateUpdate() override;

  void Collect();
  // A coin or nugget left play without reaching the chest.
  void Lost();
  void UpdatePercent();
  void Kill(qm::Vec3 position) override;
  using Character::Kill;
  void Die(const std::string&) override {}
  void Burn() override {}
};

}  // namespace quill
