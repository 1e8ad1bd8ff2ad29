/*
 * Reduces the physics world and the current level map to one 64-bit number, so that two runs can
 * be compared. OfCurrentLevel feeds the verdict, the bodies and then the map state into a single
 * running hash. Order is part of the result: adding, dropping or moving a value changes the hash
 * of an unchanged state.
 */
#include "game/replay/StateHash.h"

#include <box2d/b2_body.h>

#include <cmath>
#include <cstdio>

#include "engine/physics/PhysicsWorld.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"

namespace quill {

namespace {
// FNV-1a over 64-bit words: stable across runs, builds and machines, unlike std::hash.
class Fnv {
 public:
  // Bytes are taken by shifting, lowest first, so the machine's own byte order does not matter.
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      value ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
      value *= 1099511628211ull;
    }
  }
  // With 4096 steps to a unit, 1.5 becomes 6144. NaN and infinity have no usable llround result,
  // so they share one fixed value.
  void AddOnGrid(double v) { Add(std::isfinite(v) ? std::llround(v / StateHash::Grid) : INT64_MIN); }
  uint64_t value = 14695981039346656037ull;
};

void AddMap(Fnv& h, const LevelMap* map) {
  if (!map) {
    // A marker, so that a missing map still leaves its trace in the hash.
    h.Add(-1);
    return;
  }
  h.Add(map->totalDestroyedCoin);
  h.Add(map->isCoinDestroyed);
  h.Add(map->isFinished);
  h.Add(map->isEnd);
}
}  // namespace

uint64_t StateHash::OfCurrentLevel(int verdict) {
  Fnv h;
  h.Add(verdict);
  int count = 0;
  // Bodies are hashed in list order, so the same bodies listed in another order give another
  // value.
  for (const b2Body* b = qm::PhysicsWorld::Get().box2d().GetBodyList(); b; b = b->GetNext(), ++count) {
    h.Add(b->GetType());
    h.Add(b->IsAwake());
    h.AddOnGrid(b->GetPosition().x);
    h.AddOnGrid(b->GetPosition().y);
    h.AddOnGrid(b->GetAngle());
    h.AddOnGrid(b->GetLinearVelocity().x);
    h.AddOnGrid(b->GetLinearVelocity().y);
    h.AddOnGrid(b->GetAngularVelocity());
  }
  h.Add(count);
  const GameController* game = GameController::Instance;
  const LevelManager* levels = game ? game->levelManager.get() : nullptr;
  const LevelMap* root = levels ? levels->selectedLevelMap.get() : nullptr;
  AddMap(h, root);
  if (const auto* normal = dynamic_cast<const NormalLevelMap*>(root)) {
    h.Add(normal->GetCurrentRound());
    AddMap(h, normal->GetRound(normal->GetCurrentRound()));
  }
  if (game) h.Add(game->isLevelDone);
  return h.value;
}

std::string StateHash::Hex(uint64_t hash) {
  // Sixteen digits and the terminating zero; 255 gives "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace quill
