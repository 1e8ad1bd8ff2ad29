/*
 * Gives physics tests a fresh engine, short ways to build ground, boxes and balls, and a component
 * that logs contacts. A test builds its objects, then calls Run to advance the engine by whole
 * fixed steps. Callbacks arriving during those steps are appended to the Recorder's events in
 * order, and the test reads them back with Count and First.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace qm::test {

// Writes down every physics callback its object receives.
class Recorder : public Component {
 public:
  struct Event {
    std::string kind;
    std::string other;
    Collision2D collision;
  };
  // Grows with each callback and is not cleared here, so counts cover the recorder's whole life.
  std::vector<Event> events;

  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : events) n += e.kind == kind;
    return n;
  }
  // Returns null if no such event was recorded. The pointer goes into the vector, so a later
  // callback can invalidate it; fetch it again after running more steps.
  const Event* First(const std::string& kind) const {
    for (auto& e : events)
      if (e.kind == kind) return &e;
    return nullptr;
  }

  void OnCollisionEnter2D(const Collision2D& c) override { Add("enter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("exit", c); }
  // Trigger callbacks carry no contact data, so their collision member stays value-initialised.
  void OnTriggerEnter2D(Collider2D* o) override { events.push_back({"trigger-enter", o->gameObject->name, {}}); }
  void OnTriggerStay2D(Collider2D* o) override { events.push_back({"trigger-stay", o->gameObject->name, {}}); }
  void OnTriggerExit2D(Collider2D* o) override { events.push_back({"trigger-exit", o->gameObject->name, {}}); }

 private:
  void Add(const char* kind, const Collision2D& c) { events.push_back({kind, c.gameObject->name, c}); }
};

// One engine per test, stepped one fixed step per frame.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float Step = 0.02f;

  // Adding 0.5 rounds to the nearest step, as a float quotient may land just under a whole number:
  // 0.7 s gives 35 steps, not 34. Less than half a step runs nothing.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / Step + 0.5f), Step); }
  PhysicsWorld& World() { return PhysicsWorld::Get(); }

  GameObject* Ground(float y = 0, float width = 20, int layer = 0) {
    GameObject* g = GameObject::Create("Ground");
    g->layer = layer;
    // The argument y is the top surface: the box is 1 high, so its centre sits half a unit lower.
    g->transform->localPosition = {0, y - 0.5f, 0};
    g->AddComponent<BoxCollider2D>()->size = {width, 1};
    return g;
  }
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, int layer = 0) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform->localPosition = {at.x, at.y, 0};
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>()->size = size;
    return g;
  }
  GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.25f, int layer = 0) {
    GameObject* g = GameObject::Create(name);
    g->layer = layer;
    g->transform->localPosition = {at.x, at.y, 0};
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>()->radius = radius;
    return g;
  }

  Engine engine;
};

}  // namespace qm::test
