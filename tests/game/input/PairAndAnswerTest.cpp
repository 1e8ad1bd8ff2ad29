/*
 * Taps colliders in a small level and checks how answer spots and paired spots report to the
 * current map. The map is a recording one that counts losses and requests to check for a win. Each
 * simulated tap is followed by two engine steps before the counts are read. The handlers find the
 * map through the level manager's selectedLevelMap, which is set before a spot is created.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/input/OddOneHandler.h"
#include "game/input/OddPoint.h"
#include "game/input/SelectionHandler.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RecordingMap.h"

using namespace quill;

namespace {

// Hears the round being asked whether it is won.
class CheckingMap : public test::RecordingMap {
 public:
  int checkCount = 0;
  void Check() override { ++checkCount; }
};

struct TapLevel {
  // The simulator needs the engine inside game, so game must stay declared before sim: members are
  // built in declaration order.
  TapLevel() : sim(game.engine) {
    qm::Screen::SetSize(540, 960);
    qm::GameObject* cam = qm::GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 0, -10};
    cam->AddComponent<qm::Camera>()->orthographicSize = 4.4444f;
    map = qm::GameObject::Create("Map")->AddComponent<CheckingMap>();
    game.levelManager->selectedLevelMap = map;
  }
  qm::GameObject* Spot(qm::GameObject* parent, qm::Vec2 at) {
    qm::GameObject* go = qm::GameObject::Create("Spot", parent);
    go->transform->localPosition = at;
    // The box reaches 0.2 from its centre on each axis, which sets how far off a tap may land.
    go->AddComponent<qm::BoxCollider2D>()->size = {0.4f, 0.4f};
    return go;
  }
  void Tap(qm::Vec2 at) {
    sim.TapWorld(at);
    sim.Step(2);
  }
  test::GameScene game{{}};
  qm::InputSimulator sim;
  CheckingMap* map = nullptr;
};

TEST(SelectionHandler, TheRightAnswerAsksForTheWinAndAWrongOneLoses) {
  TapLevel level;
  qm::GameObject* right = level.Spot(nullptr, {-1, 0});
  right->AddComponent<SelectionHandler>()->isCorrect = true;
  qm::GameObject* wrong = level.Spot(nullptr, {1, 0});
  wrong->AddComponent<SelectionHandler>();
  level.sim.Step();
  // The wrong spot never sets isCorrect and relies on the default. Its tap adds a loss and no
  // check; the right one, tapped afterwards, adds a check and no further loss.
  level.Tap({1, 0});
  EXPECT_EQ(level.map->loseCount, 1);
  EXPECT_EQ(level.map->checkCount, 0);
  level.Tap({-1, 0});
  EXPECT_EQ(level.map->checkCount, 1);
  EXPECT_EQ(level.map->loseCount, 1);
}

// Three pairs: the left picture's spots at x = -1.5, the right one's at x = 1.5, one pair a row.
struct PairLevel : TapLevel {
  PairLevel() {
    qm::GameObject* pictures = qm::GameObject::Create("Pictures");
    for (int row = 0; row < 3; ++row) {
      const float y = 1.5f - 1.5f * static_cast<float>(row);
      auto* l = Spot(pictures, {-1.5f, y})->AddComponent<OddPoint>();
      auto* r = Spot(pictures, {1.5f, y})->AddComponent<OddPoint>();
      // The link goes both ways, so tapping either spot can mark its partner.
      l->other = r;
      r->other = l;
      // Stored as left then right for each row, so row r has indices 2r and 2r + 1; rows lie at y
      // = 1.5, 0 and -1.5.
      points.push_back(l);
      points.push_back(r);
    }
    // Created under the same parent as the six spots and after them, before the first step. It
    // counts pairs, so its total is 3.
    handler = qm::GameObject::Create("Finder", pictures)->AddComponent<OddOneHandler>();
    sim.Step();
  }
  std::vector<OddPoint*> points;
  OddOneHandler* handler = nullptr;
};

TEST(OddOneHandler, CountsEachPairOnceWhicheverSpotIsTappedAndWinsOnTheLast) {
  PairLevel level;
  EXPECT_EQ(level.handler->totalPoint, 3);
  level.Tap({-1.5f, 1.5f});
  EXPECT_TRUE(level.points[0]->isSelected);
  EXPECT_TRUE(level.points[1]->isSelected) << "its partner is found with it";
  // Both spots of the first pair are tapped again, and the count must stay at 1.
  level.Tap({-1.5f, 1.5f});
  level.Tap({1.5f, 1.5f});
  EXPECT_EQ(level.handler->current, 1);
  level.Tap({0, 0});  // between the pictures: nothing
  level.Tap({1.5f, 0});
  EXPECT_EQ(level.handler->current, 2);
  EXPECT_EQ(level.map->checkCount, 0);
  // 0.1 off the centre on both axes, inside the box's reach of 0.2. This third pair completes the
  // set and triggers the only check.
  level.Tap({-1.6f, -1.4f});  // a little off the spot still finds it
  EXPECT_EQ(level.handler->current, 3);
  EXPECT_EQ(level.map->checkCount, 1);
}

}  // namespace
