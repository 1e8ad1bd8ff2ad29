#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using namespace qm;

namespace {
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldValuesFollowParents) {
  Engine engine;
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("C", p);
  p->transform->localPosition = {1, 2, 0};
  p->transform->localRotation = 90;
  p->transform->localScale = {2, 2, 1};
  c->transform->localPosition = {1, 0, 0.5f};
  ExpectNear(c->transform->position(), {1, 4, 0.5f});
  EXPECT_NEAR(c->transform->rotation(), 90, 1e-4f);
  ExpectNear(c->transform->InverseTransformPoint(c->transform->position()), {0, 0, 0});
  EXPECT_NEAR(c->transform->up().x, -1, 1e-4f);
  EXPECT_NEAR(c->transform->right().y, 1, 1e-4f);

  c->transform->SetPosition({0, 0, 0});
  ExpectNear(c->transform->position(), {0, 0, 0});
}

TEST(Transform, MirroredParentFlipsChildPositions) {
  Engine engine;
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("C", p);
  p->transform->localScale = {-1, 1, 1};
  c->transform->localPosition = {2, 1, 0};
  ExpectNear(c->transform->position(), {-2, 1, 0});
  EXPECT_LT(c->transform->lossyScale().x, 0);
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  Engine engine;
  GameObject* p = GameObject::Create("P");
  p->transform->localPosition = {3, 0, 0};
  p->transform->localRotation = 45;
  p->transform->localScale = {2, 2, 1};
  GameObject* a = GameObject::Create("A");
  a->transform->localPosition = {1, 1, 0};
  a->transform->SetParent(p->transform, true);
  ExpectNear(a->transform->position(), {1, 1, 0});
  EXPECT_NEAR(a->transform->rotation(), 0, 1e-4f);
  EXPECT_NEAR(a->transform->lossyScale().x, 1, 1e-4f);

  GameObject* b = GameObject::Create("B");
  b->transform->localPosition = {1, 0, 0};
  b->transform->SetParent(p->transform, false);
  ExpectNear(b->transform->localPosition, {1, 0, 0});
  EXPECT_NEAR(b->transform->position().x, 3 + 2 * std::cos(45 * Mathf::Deg2Rad), 1e-4f);
}
