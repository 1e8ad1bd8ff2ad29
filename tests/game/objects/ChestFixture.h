#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Prefab.h"
#include "game/actors/Hero.h"
#include "game/objects/TreasureChest.h"
#include "tests/game/GameTestSupport.h"

namespace quill::test {

inline constexpr const char* JoyClip = "audio/recipes/chest_open.json";
inline constexpr const char* HurtClip = "audio/recipes/chest_break.json";

// A piece of the shipped game, built from its prefab with its feet at `at`.
inline qm::GameObject* Place(const std::string& prefab, qm::Vec2 at) {
  std::vector<std::string> errors;
  qm::GameObject* go = qm::Prefab::LoadFile(prefab, nullptr, errors);
  for (const std::string& e : errors) ADD_FAILURE() << e;
  if (go) go->transform->localPosition = at;
  return go;
}

// A static box of `size` centred at `centre`, with a tag.
inline qm::GameObject* Box(const char* tag, qm::Vec2 centre, qm::Vec2 size, bool isTrigger = false) {
  qm::GameObject* go = qm::GameObject::Create(tag);
  go->tag = tag;
  go->transform->localPosition = centre;
  auto* box = go->AddComponent<qm::BoxCollider2D>();
  box->size = size;
  box->isTrigger = isTrigger;
  return go;
}

// The game scene with the real assets: managers, sound and effects, and a floor whose top is
// at y = 0.
struct ChestScene {
  ChestScene() {
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    Box("Ground", {0, -0.5f}, {20, 1});
  }
  TreasureChest* Chest(const char* prefab, qm::Vec2 at) {
    qm::GameObject* go = Place(prefab, at);
    return go ? go->GetComponent<TreasureChest>() : nullptr;
  }
  Hero* MakeHero(qm::Vec2 feet) {
    qm::GameObject* go = Place("prefabs/hero.json", feet);
    return go ? go->GetComponent<Hero>() : nullptr;
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (auto& e : game.sound->effects) n += e.clip == clip;
    return n;
  }
  float Volume(const std::string& clip) const {
    for (auto& e : game.sound->effects)
      if (e.clip == clip) return e.volume;
    return -1;
  }
  static std::string Animation(const TreasureChest* chest) { return chest->anim ? chest->anim->AnimationName() : ""; }

  GameScene game{{}};
};

}  // namespace quill::test
