// A riddle whose outcomes are scenes of their own rather than clips of its main scene.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/modes/ChoiceManager.h"

using namespace quill;

namespace {

TEST(ChoiceManager, OutcomeScenesHideAtTheStartAndTheAnswersOwnShowsInPlaceOfTheMainScene) {
  qm::Engine engine;
  qm::GameObject* riddle = qm::GameObject::Create("Riddle");
  // Kept inactive until mainScene and scenes are filled in, so the manager's first frame, run
  // after SetActive(true) below, finds its fields set.
  riddle->SetActive(false);
  auto* manager = riddle->AddComponent<ChoiceManager>();
  manager->useNewManager = false;
  auto child = [&](const char* name) {
    qm::GameObject* o = qm::GameObject::Create(name);
    o->SetParent(riddle, false);
    return o;
  };
  qm::GameObject* main = child("Main");
  // Starts hidden so that the check after the first frame proves the manager itself showed it; the
  // outcomes start visible for the opposite reason.
  main->SetActive(false);
  qm::GameObject* outcomes[2] = {child("Outcome 0"), child("Outcome 1")};
  manager->mainScene = main;
  manager->scenes = {outcomes[0], outcomes[1]};
  riddle->SetActive(true);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(main->activeSelf());
  EXPECT_FALSE(outcomes[0]->activeSelf());
  EXPECT_FALSE(outcomes[1]->activeSelf());
  manager->SelectChoice(1);
  EXPECT_FALSE(main->activeSelf());
  EXPECT_FALSE(outcomes[0]->activeSelf());
  EXPECT_TRUE(outcomes[1]->activeSelf());
}

}  // namespace
