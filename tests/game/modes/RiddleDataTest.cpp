// Every shipped riddle, read from its level file: its clips move only what the scene holds, and
// each answer has an outcome that ends the round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipAnimator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Assets.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Resources.h"
#include "game/flow/LevelCatalogue.h"
#include "game/modes/ChoiceButton.h"
#include "game/modes/ChoiceManager.h"
#include "game/modes/TestSceneWrong.h"

using namespace quill;

namespace {

// The end an outcome clip reaches: a win or a loss event, or showing a losing object.
bool EndsTheRound(const qm::Clip& clip, qm::GameObject* scene) {
  // Such an event counts wherever it stands in the clip.
  for (const qm::ClipEventKey& e : clip.events)
    if (e.event.name == "SceneDone" || e.event.name == "SceneDoneLose") return true;
  for (const qm::ClipTrack& t : clip.tracks) {
    qm::GameObject* target = scene->FindChild(t.target);
    // Only the last active key matters: an object shown for a while and hidden again does not end
    // the round.
    if (!target || t.active.empty() || !t.active.back().value) continue;
    // The search takes in inactive children, since the losing part may be off until the clip shows
    // it.
    if (target->GetComponentInChildren<TestSceneWrong>(true)) return true;
  }
  return false;
}

TEST(ShippedRiddles, ClipsMoveOnlyTheirSceneAndEveryAnswerEndsTheRound) {
  qm::Assets::SetRoot(QM_ASSETS_DIR);
  // The caches are emptied after the asset root is set, so that levels loaded by other tests are
  // not reused here.
  qm::Prefab::ClearFileCache();
  qm::Resources::UnloadAll();
  qm::Engine engine;
  const LevelCatalogue catalogue = LevelCatalogue::LoadShipped();
  std::vector<std::string> levels;
  // The ranges follow the catalogue, so levels added at the end are checked without changing the
  // test.
  for (int n = 14; n <= catalogue.levelCounts[0]; ++n) levels.push_back("Block/Level " + std::to_string(n));
  for (int n = 1; n <= catalogue.levelCounts[5]; ++n) levels.push_back("IQ/Level " + std::to_string(n));
  int riddles = 0;
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    // A number in the catalogue with no level file is passed over.
    if (!qm::Assets::Exists("levels/" + level + ".json")) continue;
    qm::GameObject* root = qm::Resources::Load(level);
    ASSERT_TRUE(root);
    // Levels of other kinds hold no ChoiceManager and simply add nothing to the count.
    for (ChoiceManager* riddle : root->GetComponentsInChildren<ChoiceManager>(true)) {
      ++riddles;
      ASSERT_TRUE(riddle->mainScene);
      auto* anim = riddle->mainScene->GetComponent<qm::ClipAnimator>();
      ASSERT_TRUE(anim && anim->Set());
      // The order is fixed: clip 0 is the intro, and clips 1 and 2 are the outcomes.
      ASSERT_EQ(anim->ClipCount(), 3) << "an intro and one outcome per answer";
      bool isAsking = false;
      // Keeps the flag once set, so later events in the intro cannot clear it.
      for (const qm::ClipEventKey& e : anim->Set()->clips[0].events) isAsking = isAsking || e.event.name == "ShowButton";
      EXPECT_TRUE(isAsking) << "the intro never asks";
      for (const qm::Clip& clip : anim->Set()->clips)
        for (const qm::ClipTrack& t : clip.tracks)
          EXPECT_TRUE(riddle->mainScene->FindChild(t.target)) << clip.name << " moves '" << t.target << "'";
      // A riddle that names its outcome scenes uses those names; one with an empty list falls back
      // on clips 1 and 2.
      const std::vector<std::string> outcomes =
          riddle->sceneNames.empty() ? std::vector<std::string>{anim->ClipName(1), anim->ClipName(2)} : riddle->sceneNames;
      ASSERT_EQ(outcomes.size(), 2u);
      for (const std::string& name : outcomes) {
        // Looked up by name, so a misspelt scene name fails here.
        const qm::Clip* clip = anim->Set()->Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_TRUE(EndsTheRound(*clip, riddle->mainScene.get())) << name << " never ends the round";
      }
      ASSERT_EQ(riddle->buttons.size(), 2u);
      // An answer's id is also its index into the buttons and both icon lists, so the three must
      // keep the same order.
      for (int id : {0, 1}) {
        qm::GameObject* b = riddle->buttons[static_cast<size_t>(id)].get();
        ASSERT_TRUE(b && b->GetComponent<ChoiceButton>());
        EXPECT_EQ(b->GetComponent<ChoiceButton>()->id, id);
        EXPECT_TRUE(qm::Assets::Exists(riddle->iconData.icons[static_cast<size_t>(id)].Path()));
        EXPECT_TRUE(qm::Assets::Exists(riddle->iconData.disableIcons[static_cast<size_t>(id)].Path()));
      }
    }
  }
  // Guards against a pass in which the loops found few riddles or none and so checked next to
  // nothing.
  EXPECT_GE(riddles, 20);
}

}  // namespace
