/*
 * Checks how the back key walks a stack of panels, then a few text formatters and the rating
 * panel's store rule. The back-key tests share BackScene, which puts a controller and three closed
 * panels into a bare engine. They open panels, step simulated time, press Escape, and read which
 * panel still shows and how many presses it answered. Waits decide whether a press counts, so the
 * steps are chosen to fall just short of them or just past them.
 */
#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/services/RecordingStorePage.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/ModeButton.h"
#include "game/ui/PausePanel.h"
#include "game/ui/RatePanel.h"
#include "game/ui/ResultPanel.h"

using namespace quill;

namespace {

// A panel that counts the back presses it answered.
class CountingPanel : public Panel {
 public:
  int backs = 0;
  // Counts first, then hands over to the base class, so the panel still closes as an ordinary one
  // does.
  void OnBack() override {
    ++backs;
    Panel::OnBack();
  }
};

struct BackScene {
  BackScene() {
    engine.GetSystem<qm::InputSystem>();
    sim = std::make_unique<qm::InputSimulator>(engine);
    back = qm::GameObject::Create("Back")->AddComponent<BackButtonController>();
    // Taken by reference to pointer, so the created panel lands in the array and not in a loop
    // copy.
    for (auto*& p : panels) {
      p = qm::GameObject::Create("Panel")->AddComponent<CountingPanel>();
      p->Init();
      p->gameObject->SetActive(false);
    }
    engine.Frame(1.0f / 60);
  }
  // Members are destroyed in reverse order: the simulator goes before the engine it was built on,
  // and the store outlives both.
  test::TempStore store;
  qm::Engine engine;
  std::unique_ptr<qm::InputSimulator> sim;
  BackButtonController* back = nullptr;
  CountingPanel* panels[3] = {};
};

TEST(BackButton, RestsASecondAfterAPanelOpens) {
  BackScene s;
  s.panels[0]->Show();
  s.sim->StepSeconds(0.5f);
  s.sim->PressKey(qm::Key::Escape);
  EXPECT_TRUE(s.panels[0]->IsShowing());
  EXPECT_EQ(s.panels[0]->backs, 0);
  // 0.5 + 0.6 = 1.1 s since opening, just past the one-second rest.
  s.sim->StepSeconds(0.6f);
  s.sim->PressKey(qm::Key::Escape);
  EXPECT_FALSE(s.panels[0]->IsShowing()) << "a bare panel closes at once";
  EXPECT_EQ(s.panels[0]->backs, 1);
}

TEST(BackButton, AnOverridingPanelKeepsTheButtonOffUntilReleased) {
  BackScene s;
  s.panels[0]->Show();
  // Set before Show, which uses the flag up: opening clears it again.
  s.panels[1]->overrideBack = true;
  s.panels[1]->Show();
  EXPECT_FALSE(s.panels[1]->overrideBack) << "cleared after opening";
  s.sim->StepSeconds(3.0f);
  s.sim->PressKey(qm::Key::Escape);
  EXPECT_TRUE(s.panels[1]->IsShowing()) << "the earlier panel's rest does not re-enable it";
  // The three seconds outlasted both panels' rests, so only this flag still held the key back.
  s.back->canBack = true;
  s.sim->PressKey(qm::Key::Escape);
  EXPECT_FALSE(s.panels[1]->IsShowing());
  EXPECT_TRUE(s.panels[0]->IsShowing());
}

TEST(BackButton, PressesCloserThanHalfASecondCloseOnePanel) {
  BackScene s;
  s.panels[0]->Show();
  s.panels[1]->Show();
  s.sim->StepSeconds(1.1f);
  s.sim->PressKey(qm::Key::Escape);
  s.sim->PressKey(qm::Key::Escape);
  EXPECT_FALSE(s.panels[1]->IsShowing());
  EXPECT_TRUE(s.panels[0]->IsShowing());
  s.sim->StepSeconds(0.5f);
  s.sim->PressKey(qm::Key::Escape);
  EXPECT_FALSE(s.panels[0]->IsShowing());
}

TEST(BackButton, OnlyTheTopPanelLeavesTheStackAndHiddenOnesAreSkipped) {
  BackScene s;
  for (auto* p : s.panels) p->Show();
  s.back->UnRegister(s.panels[1]);
  EXPECT_EQ(s.back->Count(), 3u) << "not on top: unchanged";
  EXPECT_EQ(s.back->Top(), s.panels[2]);
  s.back->UnRegister(s.panels[2]);
  EXPECT_EQ(s.back->Top(), s.panels[1]);
  // The stack now holds panels 0 and 1, with the hidden one on top.
  s.panels[1]->gameObject->SetActive(false);  // hidden without leaving the stack
  s.back->Back();
  EXPECT_EQ(s.panels[0]->backs, 1) << "the hidden one does not swallow the press";
  EXPECT_EQ(s.back->Count(), 0u);
}

TEST(Texts, LevelLinesAndCounters) {
  // The chapter changes between levels 4 and 5, while the level number runs on instead of
  // restarting at 1.
  EXPECT_EQ(PausePanel::LevelLine(5), "Chapter 2-Level 5");
  EXPECT_EQ(PausePanel::LevelLine(4), "Chapter 1-Level 4");
  struct Pad {
    int n;
    const char* text;
  };
  for (Pad p : {Pad{1, "001"}, Pad{9, "009"}, Pad{10, "010"}, Pad{99, "099"}, Pad{100, "100"}, Pad{275, "275"}})
    EXPECT_EQ(GameUI::Pad3(p.n), p.text);
  EXPECT_EQ(ModeButton::TwoDigits(3) + "/" + ModeButton::TwoDigits(15), "03/15");
  struct IQ {
    float iq;
    const char* text;
  };
  // Decimals are cut after the second, not rounded (85.456 gives 85.45), and trailing zeros go,
  // with the point if nothing follows it.
  for (IQ c : {IQ{85.456f, "IQ: 85.45"}, IQ{80.0f, "IQ: 80"}, IQ{0.5f, "IQ: 0.5"}, IQ{91.109f, "IQ: 91.1"}})
    EXPECT_EQ(ResultPanel::IQLine(c.iq), c.text) << c.iq;
}

TEST(RatePanel, OnlyFiveStarsOpenTheStoreAndAnyRatingIsRemembered) {
  // SetStar counts from 0: 2 means three stars, 4 means five.
  for (int star : {2, 4}) {
    SCOPED_TRACE(star);
    test::TempStore store;
    qm::Engine engine;
    auto recording = qm::Services::InstallRecording();
    auto* rate = qm::GameObject::Create("Rate")->AddComponent<RatePanel>();
    auto* button = qm::GameObject::Create("Button", rate->gameObject)->AddComponent<qm::Button>();
    rate->rateBtn = button;
    rate->Init();
    rate->SetUp();
    EXPECT_FALSE(button->interactable) << "no star yet";
    rate->SetStar(star);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(rate->currentStar, star + 1);
    rate->RateNow();
    EXPECT_EQ(PrefInfo::GetRate(), 1);
    EXPECT_FALSE(rate->IsShowing());
    EXPECT_EQ(recording.storePage->openedPages.size(), star == 4 ? 1u : 0u);
  }
}

}  // namespace
