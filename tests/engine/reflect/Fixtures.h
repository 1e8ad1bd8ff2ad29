/*
 * Gives the reflection tests components whose members range from plain numbers to references,
 * lists, assets and actions, with a counter and a text log that show which calls reached them.
 * Probe carries its own fields beside those of Base.
 */
#pragma once
// Small component types for the reflection tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Assets.h"

namespace fixture {

enum class Kind { Water, Lava, Gold };

struct Stop {
  qm::Vec2 at;
  float wait = 0;
  qm::ObjectRef<qm::GameObject> marker;
};

struct Sound {
  std::string path;
};

class Base : public qm::Component {
 public:
  int baseValue = 0;
  qm::ObjectRef<qm::Transform> anchor;
};

class Probe : public Base {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  qm::Vec2 from;
  qm::Vec3 to;
  qm::Color tint;
  Kind kind = Kind::Water;
  qm::ObjectRef<qm::GameObject> other;
  qm::ObjectRef<Probe> partner;
  std::vector<qm::ObjectRef<qm::GameObject>> targets;
  std::vector<Stop> stops;
  qm::AssetRef<Sound> clip;
  qm::ActionList onTap;
  // Goes up with each Awake, so a value of 1 proves the object woke exactly once.
  int awakeCount = 0;
  std::string received;

  void Awake() override { ++awakeCount; }
  void Hit() { received += "hit;"; }
  void Add(int n) { count += n; }
  void Say(const std::string& s) { received += s + ";"; }
};

}  // namespace fixture
