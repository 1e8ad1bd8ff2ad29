/*
 * Checks that the live balance, the saved one and the on-screen counters stay in step. Each test
 * prepares the save first, then creates a CoinManager and runs one engine frame, because the saved
 * balance is loaded by that frame and not on creation. From then on changes are read back from
 * PrefInfo, the counter's text and the strings sent through onUpdate.
 */
#include <gtest/gtest.h>
#include <limits>

#include "../GameTestSupport.h"
#include "engine/ui/Text.h"
#include "game/progress/PrefInfo.h"
#include "game/ui/CoinPanel.h"

using namespace quill;

namespace {

struct Counter {
  explicit Counter(qm::GameObject* parent) {
    auto* go = qm::GameObject::Create("Coins", parent);
    text = go->AddComponent<qm::Text>();
    panel = go->AddComponent<CoinPanel>();
    panel->coinText = text;
  }
  qm::Text* text;
  CoinPanel* panel;
};

TEST(CoinManager, StartsFromTheSavedBalanceAndWritesEveryChangeThrough) {
  test::TempStore s;
  PrefInfo::SetCoin(120);
  PrefInfo::SetGem(4);
  qm::Engine engine;
  std::vector<std::string> heard;
  auto id = CoinManager::onUpdate.Add([&](const std::string& b) { heard.push_back(b); });
  auto* coins = qm::GameObject::Create("Coins")->AddComponent<CoinManager>();
  EXPECT_EQ(coins->GetCoin(), 1000) << "before it starts";
  Counter counter(nullptr);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(coins->GetCoin(), 120);
  EXPECT_EQ(coins->GetGem(), 4);
  EXPECT_EQ(counter.text->text, "120");

  coins->AddCoin(30);
  EXPECT_EQ(PrefInfo::GetCoin(), 150);
  EXPECT_EQ(counter.text->text, "150");
  coins->AddCoin(-50);
  EXPECT_EQ(PrefInfo::GetCoin(), 100);
  EXPECT_EQ(counter.text->text, "100");
  coins->UpdateCoin(7);
  EXPECT_EQ(PrefInfo::GetCoin(), 7);
  // Adding 0 still sends the balance, and so does a gem change, hence three sevens at the end of
  // the list: UpdateCoin, this call and AddGem.
  coins->AddCoin(0);
  coins->AddGem(2);
  EXPECT_EQ(PrefInfo::GetGem(), 6);
  EXPECT_EQ(heard, (std::vector<std::string>{"120", "150", "100", "7", "7", "7"})) << "every change, even by 0";

  Counter late(nullptr);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(late.text->text, "7") << "a counter made later shows the balance at once";
  coins->AddCoin(1);
  EXPECT_EQ(late.text->text, "8");
  EXPECT_EQ(counter.text->text, "8");
  // The listener holds a reference to the local vector, so it has to go before heard does.
  CoinManager::onUpdate.Remove(id);
}

}  // namespace

namespace {

TEST(CoinManager, AFullWalletFromTheSaveNeverWrapsToADebt) {
  test::TempStore s;
  s.store().SetInt(PrefInfo::CoinKey, std::numeric_limits<int>::max());
  qm::Engine engine;
  auto* coins = qm::GameObject::Create("Coins")->AddComponent<CoinManager>();
  engine.Frame(1.0f / 60);
  coins->AddCoin(30);
  const int balance = coins->GetCoin();
  EXPECT_GT(balance, 0);
  EXPECT_EQ(PrefInfo::GetCoin(), balance);
  // From a fresh count of 0 the first add reaches the int maximum, so the second is the one that
  // would overflow.
  coins->AddGem(std::numeric_limits<int>::max());
  coins->AddGem(std::numeric_limits<int>::max());
  EXPECT_GT(coins->GetGem(), 0);
}

}  // namespace
