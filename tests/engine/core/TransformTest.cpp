/*
 * Checks that world position, rotation and scale follow from the local values of an object and all
 * its parents. Local values are plain fields that can change without a call, while world values
 * may be held between reads, so most of the work goes into finding stale ones. Tests read a world
 * value first, change something above it and read again. FromScratch gives an independent answer
 * from local values alone, and the other expected values are worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  // Scale, then rotate, then move: (1, 0) doubles to (2, 0), turns 90 degrees to (0, 2) and lands
  // at (1, 2) + (0, 2) = (1, 4). Depth is only scaled by 1 and added.
  ExpectNear(c->transform->position(), {1, 4, 0.5f});
  EXPECT_NEAR(c->transform->rotation(), 90, 1e-4f);
  ExpectNear(c->transform->InverseTransformPoint(c->transform->position()), {0, 0, 0});
  // A quarter turn counterclockwise takes up (0, 1) to (-1, 0) and right (1, 0) to (0, 1).
  EXPECT_NEAR(c->transform->up().x, -1, 1e-4f);
  EXPECT_NEAR(c->transform->right().y, 1, 1e-4f);

  // SetPosition takes a world position, so the local one has to be worked back through the
  // parent's turn and scale.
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
  // The sign must survive: a scale read back as a length would lose the mirroring.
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
  // Keeping the world pose means new local values: a rotation of -45 and a scale of 0.5 cancel the
  // parent's 45 and 2.
  a->transform->SetParent(p->transform, true);
  ExpectNear(a->transform->position(), {1, 1, 0});
  EXPECT_NEAR(a->transform->rotation(), 0, 1e-4f);
  EXPECT_NEAR(a->transform->lossyScale().x, 1, 1e-4f);

  GameObject* b = GameObject::Create("B");
  b->transform->localPosition = {1, 0, 0};
  b->transform->SetParent(p->transform, false);
  ExpectNear(b->transform->localPosition, {1, 0, 0});
  // The locals stay, so the world pose moves: (1, 0) doubled and turned 45 degrees adds 2 * cos
  // 45, giving x = 3 + 1.414.
  EXPECT_NEAR(b->transform->position().x, 3 + 2 * std::cos(45 * Mathf::Deg2Rad), 1e-4f);
}

namespace {
// World pose worked out from scratch: the local matrices multiplied from the root down, the
// rotations summed and the scales multiplied up the chain.
struct Pose {
  Vec3 position;
  float rotation;
  Vec3 scale;
};
// Reads only local values and parent links, never a world getter, so a stale held value cannot
// slip into the expected result.
Pose FromScratch(const Transform* t) {
  Affine2D m = t->LocalMatrix();
  float r = t->localRotation;
  Vec3 s = t->localScale;
  for (const Transform* p = t->parent(); p; p = p->parent()) {
    // The parent's matrix goes on the left, so that the child's own transform is applied to a
    // point first.
    m = p->LocalMatrix() * m;
    r += p->localRotation;
    // Multiplied axis by axis whatever the rotations, which is what lossyScale is compared with.
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  }
  return {{m.tx, m.ty, m.tz}, r, s};
}

// One change to make above the leaf. With the root turned 90 degrees, for example, the leaf's
// offset of 2 + 1 = 3 along x becomes (0, 3), and the root's (1, 0) makes it (1, 3). The function
// pointer allows only lambdas without captures, so the objects come in as arguments.
struct ParentChange {
  const char* what;
  void (*apply)(GameObject* root, GameObject* middle, GameObject* other);
  Vec3 expected;  // the leaf's world position afterwards
};

// Root at (1, 0) under no rotation; middle at (2, 0) in it; leaf at (1, 0) in the middle one,
// so the leaf starts at world (4, 0). Another root stands at (0, 10).
const ParentChange kParentChanges[] = {
    {"root moved", [](GameObject* r, GameObject*, GameObject*) { r->transform->localPosition = {-1, 5, 0}; }, {2, 5, 0}},
    {"root rotated a quarter turn",
     [](GameObject* r, GameObject*, GameObject*) { r->transform->localRotation = 90; }, {1, 3, 0}},
    {"middle scaled", [](GameObject*, GameObject* m, GameObject*) { m->transform->localScale = {3, 1, 1}; }, {6, 0, 0}},
    {"middle mirrored", [](GameObject*, GameObject* m, GameObject*) { m->transform->localScale = {-1, 1, 1}; }, {2, 0, 0}},
    {"root placed by world position",
     [](GameObject* r, GameObject*, GameObject*) { r->transform->SetPosition({0, -2, 0}); }, {3, -2, 0}},
    {"middle moved under the other root keeping locals",
     [](GameObject*, GameObject* m, GameObject* o) { m->transform->SetParent(o->transform, false); }, {3, 10, 0}},
    {"middle moved under the other root keeping its pose",
     [](GameObject*, GameObject* m, GameObject* o) {
       // The middle one stands at world (3, 0), so its local position becomes (3, -10) under the
       // root at (0, 10).
       m->transform->SetParent(o->transform, true);
       // Moves the new parent up by 10 after the switch, so the leaf goes from (4, 0) to (4, 10)
       // only if it follows its new root.
       o->transform->localPosition = {0, 20, 0};
     },
     {4, 10, 0}},
    {"middle taken to the scene root",
     [](GameObject*, GameObject* m, GameObject*) { m->transform->SetParent(nullptr, false); }, {3, 0, 0}},
    {"root nudged by a field alone", [](GameObject* r, GameObject*, GameObject*) { r->transform->localPosition.y += 0.5f; },
     {4, 0.5f, 0}},
};
}  // namespace

TEST(Transform, ChildrenFollowEveryChangeAboveThemAfterBeingRead) {
  for (const ParentChange& c : kParentChanges) {
    SCOPED_TRACE(c.what);
    // A new engine for each case, so no change carries over into the next.
    Engine engine;
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle", root);
    GameObject* leaf = GameObject::Create("Leaf", middle);
    GameObject* other = GameObject::Create("Other");
    root->transform->localPosition = {1, 0, 0};
    middle->transform->localPosition = {2, 0, 0};
    leaf->transform->localPosition = {1, 0, 0};
    other->transform->localPosition = {0, 10, 0};
    ExpectNear(leaf->transform->position(), {4, 0, 0});  // read once, so the world values are held

    c.apply(root, middle, other);

    ExpectNear(leaf->transform->position(), c.expected);
    const Pose scratch = FromScratch(leaf->transform);
    // The leaf's origin through TransformPoint must give the same place as position(), and the
    // inverse below must lead back to zero.
    ExpectNear(leaf->transform->TransformPoint({0, 0, 0}), scratch.position);
    EXPECT_NEAR(leaf->transform->rotation(), scratch.rotation, 1e-4f);
    ExpectNear(leaf->transform->lossyScale(), scratch.scale);
    ExpectNear(leaf->transform->InverseTransformPoint(c.expected), {0, 0, 0});
  }
}

TEST(Transform, ADeepChainReadAgainAndAgainMatchesAWorkingOutFromScratch) {
  Engine engine;
  std::vector<GameObject*> chain{GameObject::Create("0")};
  for (int i = 1; i < 8; ++i) chain.push_back(GameObject::Create(std::to_string(i), chain.back()));
  for (int step = 0; step < 40; ++step) {
    // Touch one link of the chain per step, in an order that visits each many times.
    GameObject* touched = chain[static_cast<size_t>((step * 5) % 8)];
    // Written straight to the fields, with no setter that could announce the change.
    touched->transform->localPosition += Vec3{0.25f, -0.125f, 0};
    touched->transform->localRotation += 7.5f;
    // Even steps touch even links and odd steps odd ones, as 5 * step mod 8 keeps the parity. So
    // half the links shrink and half grow, and the product down the chain stays moderate.
    touched->transform->localScale.x *= step % 2 ? 1.25f : 0.8f;
    // Reads the whole chain after each step, so every link holds fresh values when the next change
    // comes.
    for (GameObject* g : chain) {
      const Pose scratch = FromScratch(g->transform);
      ExpectNear(g->transform->position(), scratch.position);
      // The last link's rotation sums to 8 * 5 * 7.5 = 300 degrees, hence the wider margin for
      // float rounding.
      EXPECT_NEAR(g->transform->rotation(), scratch.rotation, 1e-3f);
      ExpectNear(g->transform->lossyScale(), scratch.scale);
    }
  }
}

TEST(Transform, AnObjectMadeWhereAGoneOneStoodDoesNotInheritItsWorldValues) {
  Engine engine;
  GameObject* leaf = GameObject::Create("Leaf");
  leaf->transform->localPosition = {1, 0, 0};
  {
    GameObject* first = GameObject::Create("First");
    first->transform->localPosition = {5, 0, 0};
    leaf->transform->SetParent(first->transform, false);
    // This read matters: it makes the leaf work out its world values under First, at 5 + 1 = 6.
    ExpectNear(leaf->transform->position(), {6, 0, 0});
    EXPECT_NEAR(leaf->transform->rotation(), 0, 1e-4f);
    // Taken out first, so the leaf is no longer under the object being destroyed.
    leaf->transform->SetParent(nullptr, false);
    Destroy(first);
    // Destroy only takes effect at the end of a frame; until then First's memory cannot be reused.
    engine.Frame(1.0f / 60.0f);
  }
  // Same local values as the first parent had, on a new object that may reuse its memory.
  GameObject* second = GameObject::Create("Second");
  second->transform->localPosition = {5, 0, 0};
  // The one difference from First. Values held from before would still give (6, 0) and no
  // rotation.
  second->transform->localRotation = 90;
  leaf->transform->SetParent(second->transform, false);
  // The leaf's (1, 0) turns to (0, 1) and is added to (5, 0).
  ExpectNear(leaf->transform->position(), {5, 1, 0});
  EXPECT_NEAR(leaf->transform->rotation(), 90, 1e-4f);
  ExpectNear(leaf->transform->TransformPoint({1, 0, 0}), {5, 2, 0});
}
