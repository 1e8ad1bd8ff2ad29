/*
 * Exercises level maps, pressable switches and the level catalogue on small scenes built in code.
 * The map tests attach a layout or build a mission with TwoRounds, save a round through PrefInfo,
 * call SetUp and read the result back from the scene's managers. The saved round has to be written
 * before SetUp, because SetUp picks the starting round from it. The switch tests hand colliders
 * straight to OnTriggerEnter2D and then run the engine until the targets have been reached. The
 * catalogue tests write JSON into a temporary folder and search the returned errors for fragments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../GameTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/reflect/AssetCheck.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Hero.h"
#include "game/flow/IOnActivated.h"
#include "game/flow/Level.h"
#include "game/flow/LevelCatalogue.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/ChoiceLevelMap.h"
#include "game/modes/WaterLevelMap.h"
#include "game/objects/Door.h"
#include "game/progress/PrefInfo.h"

using namespace quill;

namespace {

TEST(LevelMap, EachAttachMakesAFreshNamedCopyOfTheLayout) {
  qm::Engine engine;
  auto* go = qm::GameObject::Create("Map");
  auto* layout = qm::GameObject::Create("Layout", go);
  qm::GameObject::Create("Pin", layout);
  auto* map = go->AddComponent<LevelMap>();
  map->Attach(nullptr);
  // The original layout becomes the template and is hidden, while play happens in the copy held by
  // content. Changes made to a copy therefore never reach the next one.
  EXPECT_EQ(map->tempMap.get(), layout);
  EXPECT_FALSE(layout->activeSelf()) << "the template is hidden";
  EXPECT_EQ(map->content->name, "map0");
  EXPECT_TRUE(map->content->activeSelf());
  ASSERT_NE(map->content->FindChild("Pin"), nullptr);
  map->Attach(nullptr);
  EXPECT_EQ(map->content->name, "map1");
  EXPECT_TRUE(map->isAttached);
  // The three are the template, map0 and map1. No frame runs between the two attaches, so the
  // first copy is still counted here.
  EXPECT_EQ(go->childCount(), 3);
}

TEST(LevelMap, TheFirstVerdictHolds) {
  qm::Engine engine;
  auto* map = qm::GameObject::Create("Map")->AddComponent<LevelMap>();
  map->Lose();
  EXPECT_TRUE(map->isFinished);
  // A verdict is already in, so this call must leave the map finished just as Lose left it.
  map->Finish();
  EXPECT_TRUE(map->isFinished);
  map->SetUp(7);
  EXPECT_EQ(map->level, 7);
  map->Deactive();
  EXPECT_FALSE(map->gameObject->activeSelf());
  map->Show();
  EXPECT_TRUE(map->gameObject->activeSelf());
}

// A mission built in code: a water round and a riddle round, the riddle with its own ambience.
NormalLevelMap* TwoRounds(test::GameScene& game) {
  // Callers still have to save a round and call SetUp(1) on the returned mission. The water round
  // is left without ambience or background on purpose, so that it falls back to the mission's,
  // while the riddle overrides both.
  auto* mission = qm::GameObject::Create("Mission 1", game.levelManager->gameObject);
  auto* layout = qm::GameObject::Create("Layout", mission);
  qm::GameObject::Create("Water", layout)->AddComponent<WaterLevelMap>();
  auto* riddle = qm::GameObject::Create("Riddle", layout)->AddComponent<ChoiceLevelMap>();
  riddle->ambienceClip = "audio/riddle.ogg";
  riddle->bgSprite.SetPath("art/riddle.svg");
  auto* normal = mission->AddComponent<NormalLevelMap>();
  normal->ambienceClip = "audio/castle.ogg";
  normal->ambienceVol = 0.3f;
  normal->bgSprite.SetPath("art/castle.svg");
  game.levelManager->selectedLevelMap = normal;
  game.gameController->currentLevel = 1;
  // Init comes last, when the rounds exist, the look is set and the mission is selected as level
  // 1.
  normal->Init();
  return normal;
}

TEST(NormalLevelMap, RoundsUseTheirOwnLookOrTheMissionsAndRiddlesHideTheSkip) {
  struct Case {
    int round;
    bool isSkip;
    const char* ambience;
    const char* background;
  };
  // Round 0 is the water round and shows the mission's castle look with the skip button. Round 1
  // is the riddle, which brings its own look and hides the button.
  for (Case c : {Case{0, true, "audio/castle.ogg", "art/castle.svg"}, Case{1, false, "audio/riddle.ogg", "art/riddle.svg"}}) {
    test::GameScene::Options o;
    // One mission with two rounds, and no levels in the other five entries.
    o.missionRounds = {2};
    o.levelCounts = {1, 0, 0, 0, 0, 0};
    test::GameScene game(o);
    NormalLevelMap* normal = TwoRounds(game);
    PrefInfo::SetRound(1, 0, c.round);
    normal->SetUp(1);
    // The water round reports type 0 and the riddle type 2.
    EXPECT_EQ(normal->GetRoundType(c.round), c.round == 0 ? 0 : 2);
    EXPECT_EQ(game.ui->isSkipButton, c.isSkip) << c.round;
    EXPECT_EQ(game.sound->ambience, c.ambience);
    // The riddle replaces the clip but sets no volume, so the mission's 0.3 is expected in both
    // cases.
    EXPECT_FLOAT_EQ(game.sound->ambienceVolume, 0.3f);
    EXPECT_EQ(game.background->shownSprite.Path(), c.background);
    EXPECT_EQ(game.ui->shownLevel, c.round);
  }
}

TEST(NormalLevelMap, ASavedRoundPastTheMissionResumesAtItsLastRound) {
  test::GameScene::Options o;
  o.missionRounds = {2};
  o.levelCounts = {1, 0, 0, 0, 0, 0};
  test::GameScene game(o);
  NormalLevelMap* normal = TwoRounds(game);
  // The mission has rounds 0 and 1, so a saved 5 has to be brought down to 1. Used unchanged, it
  // would point at no round.
  PrefInfo::SetRound(1, 0, 5);
  normal->SetUp(1);
  EXPECT_EQ(normal->currentRound, 1);
  ASSERT_NE(normal->currentMap.get(), nullptr);
  EXPECT_TRUE(normal->currentMap->gameObject->activeSelf());
}

// Counts the triggers it receives.
class Trap : public qm::Component, public IOnActivated {
 public:
  void OnActive() override { ++count; }
  int count = 0;
};

// A switch wired to three targets: a trap, a door, and a holder that has no trigger receiver
// itself but whose first child has one. The object stays inactive while it is built and is
// activated last, so that whatever runs on activation finds the targets and both sprites already
// assigned. The pointers are plain views of objects in the current engine, so a Switch must not be
// used after that engine is gone.
struct Switch {
  explicit Switch(bool isShutDoor) {
    auto* go = qm::GameObject::Create("Switch");
    go->SetActive(false);
    box = go->AddComponent<qm::BoxCollider2D>();
    box->isTrigger = true;
    // Base carries no renderer, so the picture under test is the one on Look.
    qm::GameObject::Create("Base", go);
    look = qm::GameObject::Create("Look", go)->AddComponent<qm::SpriteRenderer>();
    door = qm::GameObject::Create("Door A")->AddComponent<Door>();
    door->isShut = isShutDoor;
    trap = qm::GameObject::Create("Spikes")->AddComponent<Trap>();
    auto* holder = qm::GameObject::Create("Spike row");
    childTrap = qm::GameObject::Create("Row", holder)->AddComponent<Trap>();
    level = go->AddComponent<Level>();
    level->objs = {trap->gameObject, door->gameObject, holder};
    level->sprite1.SetPath("art/switch_off.svg");
    level->sprite2.SetPath("art/switch_on.svg");
    go->SetActive(true);
  }
  // Makes a new object on each call, so two touches in one test come from two different colliders.
  qm::Collider2D* Toucher(const std::string& tag, int layer = 0) {
    auto* go = qm::GameObject::Create("Toucher");
    go->tag = tag;
    go->layer = layer;
    return go->AddComponent<qm::BoxCollider2D>();
  }
  qm::BoxCollider2D* box;
  qm::SpriteRenderer* look;
  Door* door;
  Trap* trap;
  Trap* childTrap;
  Level* level;
};

TEST(Switch, ShowsTheLookOfItsDoor) {
  for (bool isShut : {true, false}) {
    qm::Engine engine;
    Switch s(isShut);
    engine.Frame(1.0f / 60);
    // A shut door gives sprite2, the "on" picture, and an open one gives sprite1.
    EXPECT_EQ(s.look->sprite.Path(), isShut ? "art/switch_on.svg" : "art/switch_off.svg");
  }
}

TEST(Switch, ActivatesOnceForWhatMayPressIt) {
  struct Case {
    const char* tag;
    int layer;
    bool isCharacter;
    bool presses;
  };
  // A touch counts through its tag, through layer 21, or through a character component on the
  // toucher. The last two rows have none of these and must leave the switch untouched.
  const Case cases[] = {
      {"Rock", 0, false, true},  {"Coin", 0, false, true}, {"Weight", 0, false, true}, {"Sword", 0, false, true},
      {"Saw", 0, false, true},   {"Untagged", 21, false, true}, {"Untagged", 0, true, true},
      {"Untagged", 0, false, false}, {"Ground", 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.layer));
    test::GameScene game({});
    Switch s(false);
    s.level->clip = "audio/switch.wav";
    game.engine.Frame(1.0f / 60);
    qm::Collider2D* first = s.Toucher(c.tag, c.layer);
    if (c.isCharacter) first->gameObject->AddComponent<Hero>();
    // The callback is called directly, so the result does not depend on where the colliders stand
    // or on a physics step.
    s.level->OnTriggerEnter2D(first);
    if (!c.presses) {
      EXPECT_FALSE(s.level->didActivated);
      EXPECT_TRUE(s.box->enabled());
      continue;
    }
    // A second valid touch, from another object. The counts of 1 below would become 2 if the
    // switch could fire again.
    s.level->OnTriggerEnter2D(s.Toucher("Rock"));
    EXPECT_TRUE(s.level->didActivated);
    // A pressed switch moves to layer 20, the layer used by the "Ground" row that cannot press.
    EXPECT_EQ(s.level->gameObject->layer, 20);
    EXPECT_FALSE(s.box->enabled());
    EXPECT_EQ(s.trap->count, 0) << "after the animation";
    // Targets are notified with a delay: the trap's count is still 0 right after the press and has
    // to be 1 within half a second.
    game.engine.RunSeconds(0.5f);
    EXPECT_EQ(s.trap->count, 1);
    EXPECT_EQ(s.childTrap->count, 1) << "an object without a target passes it to its first child";
    EXPECT_TRUE(s.door->isActive);
    int clicks = 0;
    for (auto& e : game.sound->effects) clicks += e.clip == "audio/switch.wav";
    EXPECT_EQ(clicks, 1);
  }
}

// Creates the parent folders first, since an output stream does not make them. The temporary
// stream closes at the end of its statement, so the text is on disk before a check reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Builds the smallest mission the check can count: the rounds are the children of "Layout". With
// rounds = 2 these are "Round 0" and "Round 1", with the comma put before every child but the
// first.
std::string MissionFile(int rounds) {
  std::string children;
  for (int i = 0; i < rounds; ++i) children += std::string(i ? "," : "") + "{\"name\": \"Round " + std::to_string(i) + "\"}";
  return "{\"name\": \"M\", \"components\": [{\"type\": \"NormalLevelMap\"}], \"children\": [{\"name\": \"Layout\", \"children\": [" +
         children + "]}]}";
}

// Matches a fragment, so the tests do not depend on the full wording of an error.
bool Mentions(const std::vector<std::string>& errors, const std::string& part) {
  for (auto& e : errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

TEST(CatalogueCheck, ShippedAndFixtureCataloguesMatchTheirLevels) {
  EXPECT_TRUE(LevelCatalogue::CheckAssets(QM_ASSETS_DIR).empty()) << ::testing::PrintToString(LevelCatalogue::CheckAssets(QM_ASSETS_DIR));
  EXPECT_TRUE(LevelCatalogue::CheckAssets(QM_TEST_FIXTURES).empty());
  bool isRegistered = false;
  for (auto& [name, check] : qm::AssetCheck::FolderChecks()) isRegistered = isRegistered || name == "catalogue";
  EXPECT_TRUE(isRegistered);
  const auto* data = qm::AssetCheck::Find("data");
  ASSERT_NE(data, nullptr);
  // The data check takes a path relative to the asset root, so the root is set before it is
  // called.
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  EXPECT_TRUE((*data)("data/catalogue.json").empty());
  EXPECT_TRUE(Mentions((*data)("data/extra.json"), "not a data file"));
}

TEST(CatalogueCheck, FindsCountsWithoutLevelsAndBadFields) {
  test::TempDir dir;
  // Two mistakes are planted: Pipe counts one level that has no file, and the second mission
  // claims 2 rounds while its file lays out 4. The first mission's 3 is right, hence exactly two
  // errors.
  Write(dir.path / "data/catalogue.json",
        R"({"missionRounds": [3, 2], "levelCounts": {"Block": 2, "Pipe": 1, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}})");
  Write(dir.path / "levels/Block/Level 1.json", MissionFile(3));
  Write(dir.path / "levels/Block/Level 2.json", MissionFile(4));
  auto errors = LevelCatalogue::CheckAssets(dir.path.string());
  EXPECT_TRUE(Mentions(errors, "levels/Pipe/Level 1.json does not exist")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(Mentions(errors, "/missionRounds/1: says 2 rounds but levels/Block/Level 2.json lays out 4"));
  EXPECT_EQ(errors.size(), 2u);

  Write(dir.path / "data/catalogue.json",
        R"({"missionRounds": [3, 0], "levelCounts": {"Block": 1, "Pipe": -1, "Tower": 0, "Goblin": 0, "Sword": 0, "Dragon": 2}, "notes": 1})");
  errors = LevelCatalogue::CheckAssets(dir.path.string());
  for (const char* part : {"/missionRounds/1", "/levelCounts/Pipe", "/levelCounts/IQ", "/levelCounts/Dragon", "/notes"})
    EXPECT_TRUE(Mentions(errors, part)) << part << " in " << ::testing::PrintToString(errors);

  Write(dir.path / "data/catalogue.json",
        R"({"missionRounds": [3], "levelCounts": {"Block": 2, "Pipe": 0, "Tower": 0, "Goblin": 0, "Sword": 0, "IQ": 0}})");
  errors = LevelCatalogue::CheckAssets(dir.path.string());
  EXPECT_TRUE(Mentions(errors, "lists 1 missions but /levelCounts/Block counts 2"));
}

}  // namespace
