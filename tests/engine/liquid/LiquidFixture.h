#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/liquid/LiquidWorld.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace qm::test {

// One engine per test, one fixed physics step (0.02 s) per frame.
class LiquidTest : public ::testing::Test {
 protected:
  static constexpr float Step = 0.02f;

  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / Step + 0.5f), Step); }
  LiquidWorld& Liquid() { return LiquidWorld::Get(); }

  GameObject* Wall(Vec2 at, Vec2 size, const std::string& name = "Wall") {
    GameObject* g = GameObject::Create(name);
    g->transform->localPosition = {at.x, at.y, 0};
    g->AddComponent<BoxCollider2D>()->size = size;
    return g;
  }
  // An open box: floor on y = 0 between x = -halfWidth and +halfWidth, walls `height` high.
  void Basin(float halfWidth, float height) {
    Wall({0, -0.25f}, {2 * halfWidth + 1, 0.5f}, "Floor");
    Wall({-halfWidth - 0.25f, height / 2}, {0.5f, height}, "Left");
    Wall({halfWidth + 0.25f, height / 2}, {0.5f, height}, "Right");
  }
  // Rows of particles at the rest spacing, bottom-left corner at `from`.
  std::vector<ParticleId> Block(int materialIndex, Vec2 from, int columns, int rows) {
    std::vector<ParticleId> ids;
    const float s = Liquid().spacing();
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        ids.push_back(Liquid().Spawn(materialIndex, from + Vec2{(x + 0.5f) * s, (y + 0.5f) * s}));
    return ids;
  }
  float MaxSpeed() {
    float fastest = 0;
    for (size_t s = 0; s < Liquid().slotVelocities().size(); ++s)
      fastest = std::max(fastest, Liquid().slotVelocities()[s].Magnitude());
    return fastest;
  }

  Engine engine;
};

}  // namespace qm::test
