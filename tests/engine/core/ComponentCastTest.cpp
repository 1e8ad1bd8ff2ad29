#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qm;

namespace {
class Tappable {
 public:
  virtual ~Tappable() = default;
  int taps = 0;
};

// Enough distinct types to fill the per-type table several times over, some of them also
// tappable through a second base, so a stale or shared slot would hand back a wrong pointer.
template <int N>
class Piece : public Component {
 public:
  int id = N;
};
template <int N>
class TappablePiece : public Piece<N>, public Tappable {};

template <int... N>
void AddAll(GameObject* g, std::integer_sequence<int, N...>) {
  (g->AddComponent<Piece<N>>(), ...);
  (g->AddComponent<TappablePiece<N + 100>>(), ...);
}

template <int N>
void ExpectFound(GameObject* g) {
  Piece<N>* plain = g->GetComponent<Piece<N>>();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->id, N);
  Piece<N + 100>* tappable = g->GetComponent<Piece<N + 100>>();
  ASSERT_NE(tappable, nullptr);
  EXPECT_EQ(tappable->id, N + 100);
  EXPECT_EQ(static_cast<Component*>(tappable), static_cast<Component*>(g->GetComponent<TappablePiece<N + 100>>()));
}

template <int... N>
void ExpectEachFound(GameObject* g, std::integer_sequence<int, N...>) {
  (ExpectFound<N>(g), ...);
}
}  // namespace

TEST(ComponentCast, LookupsAgreeWithDynamicCastAcrossManyTypesAndSecondBases) {
  Engine engine;
  GameObject* g = GameObject::Create("Board");
  constexpr auto kTypes = std::make_integer_sequence<int, 40>{};
  AddAll(g, kTypes);
  for (int round = 0; round < 3; ++round) {  // the second and third rounds read the kept answers
    ExpectEachFound(g, kTypes);
    int tappables = 0;
    for (auto& c : g->Components()) {
      Tappable* expected = dynamic_cast<Tappable*>(c.get());
      EXPECT_EQ(ComponentCast<Tappable>(c.get()), expected);
      if (expected) {
        ++tappables;
        expected->taps += 1;
      }
    }
    EXPECT_EQ(tappables, 40);
  }
  EXPECT_EQ(g->GetComponent<Tappable>(), dynamic_cast<Tappable*>(g->GetComponent<Piece<100>>()));
  EXPECT_EQ(g->GetComponent<Tappable>()->taps, 3);
  EXPECT_EQ(ComponentCast<Tappable>(static_cast<Component*>(nullptr)), nullptr);
}
