/*
 * Builds small object trees, copies them with Instantiate and compares the copy with the original.
 * A reference to something inside the copied tree must point at its counterpart in the copy, while
 * one to something outside must stay as it was. Plain values, active and enabled states and the
 * pose are checked as well.
 */
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"

using namespace qm;
using fixture::Probe;

TEST(Instantiate, RemapsInsideReferencesAndKeepsOutsideOnes) {
  Engine engine;
  GameObject* outside = GameObject::Create("Outside");
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root);
  GameObject* b = GameObject::Create("B", a);
  // Switched off before its Probe is added, so the copy of B is inactive too and its awakeCount
  // stays 0.
  b->SetActive(false);
  root->transform->localPosition = {5, 0, 0};
  Probe* pa = a->AddComponent<Probe>();
  Probe* pb = b->AddComponent<Probe>();
  pa->partner = pb;
  pa->other = outside;
  pa->anchor = b->transform;
  // One list mixes an outside object, a child and the root being copied, so each element has to be
  // remapped by itself.
  pa->targets = {outside, b, root};
  pa->stops = {{Vec2(1, 2), 0.5f, b}};
  pa->onTap.actions = {{b, "Hit", nullptr}};
  pa->count = 9;
  pa->SetEnabled(false);
  pb->partner = pa;

  GameObject* copy = Instantiate(root);
  GameObject* ca = copy->FindChild("A");
  GameObject* cb = copy->FindChild("A/B");
  Probe* qa = ca->GetComponent<Probe>();
  Probe* qb = cb->GetComponent<Probe>();
  ASSERT_NE(qa, pa);
  EXPECT_EQ(qa->partner.get(), qb);
  EXPECT_EQ(qb->partner.get(), qa);
  EXPECT_EQ(qa->other.get(), outside);
  EXPECT_EQ(qa->anchor.get(), cb->transform);
  EXPECT_EQ(qa->targets[0].get(), outside);
  EXPECT_EQ(qa->targets[1].get(), cb);
  EXPECT_EQ(qa->targets[2].get(), copy);
  EXPECT_EQ(qa->stops[0].marker.get(), cb);
  EXPECT_EQ(qa->stops[0].at, Vec2(1, 2));
  EXPECT_EQ(qa->onTap.actions[0].target.get(), cb);
  EXPECT_EQ(qa->count, 9);
  EXPECT_FALSE(qa->enabled());
  EXPECT_FALSE(cb->activeSelf());
  EXPECT_EQ(copy->transform->localPosition, Vec3(5, 0, 0));
  EXPECT_EQ(qa->awakeCount, 1);
  EXPECT_EQ(qb->awakeCount, 0) << "the inactive copy has not woken";
  EXPECT_EQ(pb->partner.get(), pa) << "the original is untouched";
}

TEST(Instantiate, UnderAParentAtAPose) {
  Engine engine;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform->localPosition = {10, 0, 0};
  GameObject* original = GameObject::Create("Coin");
  original->AddComponent<Probe>()->label = "coin";
  GameObject* copy = Instantiate(original, Vec3(12, 1, 0), 90, parent);
  EXPECT_EQ(copy->parent(), parent);
  // The pose is in world space: with the parent at x = 10, the copy needs local x = 2 to stand at
  // 12.
  EXPECT_NEAR(copy->transform->position().x, 12, 1e-4f);
  EXPECT_NEAR(copy->transform->rotation(), 90, 1e-4f);
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "coin");
  Probe* viaComponent = Instantiate(original->GetComponent<Probe>(), parent);
  EXPECT_EQ(viaComponent->label, "coin");
  EXPECT_EQ(viaComponent->gameObject->parent(), parent);
}
