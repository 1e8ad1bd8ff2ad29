/*
 * Sets up a scene in which liquids can fall, meet and turn to rock without any level file.
 * Constructing LiquidWorld seeds the random numbers, builds the pools through MakePool and
 * Template, and lays the floor. Body() then adds a LiquidSpawner that pours as soon as its object
 * is activated, and ActiveRocks() counts what the meeting left behind.
 */
#pragma once
// A small liquid world: the water, lava and rock pools with their templates, a floor, and
// bodies of water and lava placed where the test wants them.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MetaballRenderer.h"
#include "game/fx/EffectManager.h"
#include "game/modes/LiquidDrop.h"
#include "game/modes/LiquidSpawner.h"
#include "game/modes/MagmaSpawner.h"
#include "game/modes/RockSpawner.h"
#include "game/modes/WaterSpawner.h"

namespace quill::test {

constexpr int LiquidLayer = 4;

// A pooled piece's template: inactive, under its pool.
inline qm::GameObject* Template(qm::GameObject* pool, const std::string& name, const std::string& tag, float radius) {
  auto* t = qm::GameObject::Create(name, pool);
  // Switched off before the components go on, so the template does not act as a piece in play.
  t->SetActive(false);
  t->tag = tag;
  t->layer = tag == LiquidDrop::Tag ? LiquidLayer : 0;
  auto* body = t->AddComponent<qm::Rigidbody2D>();
  body->freezeRotation = true;
  t->AddComponent<qm::CircleCollider2D>()->radius = radius;
  if (tag == LiquidDrop::Tag) t->AddComponent<LiquidDrop>();
  return t;
}

template <class Pool>
Pool* MakePool(qm::GameObject* root, const std::string& name, int kinds, const std::string& tag, int fill) {
  // Prefabs and counts are paired by index, so the default counts are cleared first and one of
  // each is added per kind. Init() comes last because it works from both lists.
  auto* pool = qm::GameObject::Create(name, root)->AddComponent<Pool>();
  pool->defaultCounts.clear();
  for (int k = 0; k < kinds; ++k) {
    pool->prefabs.emplace_back(Template(pool->gameObject, name + " template " + std::to_string(k), tag, 0.1f));
    pool->defaultCounts.push_back(fill);
  }
  pool->Init();
  return pool;
}

struct LiquidWorld {
  explicit LiquidWorld(uint32_t seed = 11) {
    qm::Random::InitState(seed);
    // These counters are static and would otherwise carry over from an earlier test in the same
    // process.
    LiquidDrop::WATER_COUNT = LiquidDrop::LAVA_COUNT = LiquidDrop::COIN_COUNT = 0;
    root = qm::GameObject::Create("Pools");
    effects = qm::GameObject::Create("Effects", root)->AddComponent<EffectManager>();
    water = MakePool<WaterSpawner>(root, "Water pool", 2, LiquidDrop::Tag, 0);
    magma = MakePool<MagmaSpawner>(root, "Lava pool", 2, LiquidDrop::Tag, 0);
    rocks = MakePool<RockSpawner>(root, "Rock pool", 1, "Rock", 0);
    auto* floor = qm::GameObject::Create("Floor");
    floor->tag = "Ground";
    floor->transform->SetPosition({0, -3});
    // Centred at y -3 and 1 high, so its top is at -2.5; it reaches from x -6 to 6.
    floor->AddComponent<qm::BoxCollider2D>()->size = {12, 1};
  }

  // A body of `count` drops laid out over `size` around `at`, falling from rest.
  LiquidSpawner* Body(const std::string& name, qm::Vec2 at, int count, qm::Vec2 size = {2, 1}, bool isSeparated = false) {
    auto* go = qm::GameObject::Create(name);
    // Kept off while the spawner gets its count, size and surface, because activation is what
    // reads them. The name matters too: "Magma" makes a lava body.
    go->SetActive(false);
    go->layer = LiquidLayer;
    go->transform->SetPosition(at);
    auto* body = go->AddComponent<LiquidSpawner>();
    body->DropCount = count;
    body->emitSize = size;
    body->separatedRock = isSeparated;
    body->surface = go->AddComponent<qm::MetaballRenderer>();
    go->SetActive(true);
    return body;
  }

  int ActiveRocks() const {
    int n = 0;
    for (auto& r : rocks->stack[RockSpawner::RockKind])
      if (r && r->activeSelf()) ++n;
    return n;
  }

  // Declared first so that it exists before the constructor creates any object.
  qm::Engine engine;
  qm::GameObject* root = nullptr;
  EffectManager* effects = nullptr;
  WaterSpawner* water = nullptr;
  MagmaSpawner* magma = nullptr;
  RockSpawner* rocks = nullptr;
};

}  // namespace quill::test
