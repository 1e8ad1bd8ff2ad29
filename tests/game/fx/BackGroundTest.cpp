/*
 * Checks which picture the backdrop shows and which theme a castle backdrop takes on. The manager
 * is loaded from its prefab and sent a run of requests, where one that names no picture has to
 * keep the last one shown. The castle tests first map theme names to sprite indices, then place
 * castles in a mission and in a round to see whose picture decides. A castle takes its theme when
 * it is activated, so the selected level and the round's picture have to be set before it is
 * created.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/fx/BackGroundCastle.h"
#include "game/fx/BackGroundManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/WaterLevelMap.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

TEST(BackGroundManager, ShowsAScreensAModesOrARoundsBackdropAndAnEmptyModeEntryKeepsIt) {
  test::FxWorld w;
  qm::GameObject* root = w.Load("prefabs/fx/backdrop.json");
  w.engine.RunFrames(1);
  auto* bg = root->GetComponent<BackGroundManager>();
  auto* sr = root->GetComponent<qm::SpriteRenderer>();
  ASSERT_EQ(BackGroundManager::Instance, bg);
  EXPECT_EQ(sr->sprite.Path(), "art/bg-home.svg");

  // The steps build on each other: a request that should be ignored is checked against the picture
  // left by the one before it.
  bg->Set(GameMode::Tower);
  EXPECT_EQ(sr->sprite.Path(), "art/castle.svg");
  bg->Set(GameMode::Block);  // the normal mode has no picture of its own
  EXPECT_EQ(sr->sprite.Path(), "art/castle.svg");
  // No mode has the value 9, so the castle stays.
  bg->Set(static_cast<GameMode>(9));
  EXPECT_EQ(sr->sprite.Path(), "art/castle.svg");
  // A plain integer picks a screen's picture, through a different overload from the mode calls
  // above.
  bg->Set(3);
  EXPECT_EQ(sr->sprite.Path(), "art/forest.svg");
  // An index with no entry is ignored too, and the forest stays.
  bg->Set(9);
  EXPECT_EQ(sr->sprite.Path(), "art/forest.svg");
  bg->Set(qm::AssetRef<qm::Sprite>("art/cold.svg"));
  EXPECT_EQ(sr->sprite.Path(), "art/cold.svg");
  EXPECT_EQ(bg->shownSprite.Path(), "art/cold.svg");
  bg->Set(0);
  EXPECT_EQ(sr->sprite.Path(), "art/bg-home.svg");
  EXPECT_TRUE(sr->currentSprite()) << "the backdrop picture loads";
}

TEST(BackGroundCastle, ThemeNamesPickTheirSprites) {
  struct Case {
    const char* theme;
    int index;
  };
  // "castle2" and both desert themes share index 2. An unknown or empty name gives -1, meaning no
  // sprite.
  for (Case c : {Case{"forest", 0}, Case{"castle", 1}, Case{"castle2", 2}, Case{"desert1", 2}, Case{"desert2", 2},
                 Case{"cold", 3}, Case{"swamp", -1}, Case{"", -1}})
    EXPECT_EQ(BackGroundCastle::SpriteIndexFor(c.theme), c.index) << c.theme;
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A castle backdrop placed in a normal-mode mission, inside a round or directly in the mission.
TEST(BackGroundCastle, DressesForTheRoundOrTheMissionAndAnOverrideWins) {
  test::GameScene game({});
  qm::GameObject* mission = qm::GameObject::Create("Mission");
  auto* normal = mission->AddComponent<NormalLevelMap>();
  normal->bgSprite.SetPath("art/desert1.svg");
  qm::GameObject* roundObj = qm::GameObject::Create("Round", mission);
  auto* round = roundObj->AddComponent<WaterLevelMap>();
  // Builds the castle while it is inactive, so that its override and sprite list are in place when
  // activation picks the theme. The four sprites stand in the order of the indices tested above.
  auto castle = [&](qm::GameObject* parent, const std::string& overrideBG) {
    qm::GameObject* go = qm::GameObject::Create("Castle", parent);
    go->SetActive(false);
    auto* sr = go->AddComponent<qm::SpriteRenderer>();
    sr->sprite.SetPath("art/castle.svg");
    auto* c = go->AddComponent<BackGroundCastle>();
    c->sr = sr;
    c->overrideBG = overrideBG;
    c->bgSprites = {qm::AssetRef<qm::Sprite>("art/forest.svg"), qm::AssetRef<qm::Sprite>("art/castle.svg"),
                    qm::AssetRef<qm::Sprite>("art/desert1.svg"), qm::AssetRef<qm::Sprite>("art/cold.svg")};
    go->SetActive(true);
    return c;
  };

  // No level is selected yet, so the castle finds no theme and keeps its own sprite.
  BackGroundCastle* outside = castle(mission, "");
  EXPECT_TRUE(outside->bgName.empty()) << "no normal-mode level is being played";
  EXPECT_EQ(outside->sr->sprite.Path(), "art/castle.svg");

  game.levelManager->selectedLevelMap = normal;
  struct Case {
    const char* roundSprite;
    const char* overrideBG;
    const char* theme;
    const char* sprite;
  };
  // The override beats the round's picture, which beats the mission's desert1. "castle2" has index
  // 2 and so shows the desert1 sprite, while "swamp" has index -1 and leaves the castle's first
  // sprite.
  for (Case c : {Case{"art/forest.svg", "", "forest", "art/forest.svg"}, Case{"", "", "desert1", "art/desert1.svg"},
                 Case{"art/forest.svg", "cold", "cold", "art/cold.svg"}, Case{"", "cold", "cold", "art/cold.svg"},
                 Case{"art/castle2.svg", "", "castle2", "art/desert1.svg"}, Case{"art/swamp.svg", "", "swamp", "art/castle.svg"}}) {
    SCOPED_TRACE(std::string(c.roundSprite) + " / " + c.overrideBG);
    // Set before the castle is made; later would be too late for its theme.
    round->bgSprite.SetPath(c.roundSprite);
    BackGroundCastle* inRound = castle(roundObj, c.overrideBG);
    EXPECT_EQ(inRound->bgName, c.theme);
    EXPECT_EQ(inRound->sr->sprite.Path(), c.sprite);
    EXPECT_EQ(BackGroundCastle::Instance, inRound);
  }
  EXPECT_EQ(castle(mission, "")->bgName, "desert1") << "outside a round, the mission's picture";
}

}  // namespace
}  // namespace quill
