/*
 * Plays through purchases in the shop and checks them on three sides: the screen, the CoinManager
 * and the progress that PrefInfo and the key-value store keep. OpenShop starts the game, sets the
 * coins and opens the panel; Tile turns an item's id into the path of its tile, and PreviewSkin
 * reads what the hero on the stage wears. Prices and ids come from the shipped ItemList, so the
 * tests follow the catalogue instead of fixed numbers. Type 0 stands for heroes and type 1 for
 * weapons throughout.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/CoinManager.h"
#include "game/objects/ItemList.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/UISkeleton.h"

using namespace quill;

namespace {

constexpr const char* kShop = "Panels/Shop Panel";
// Ids count from 0 and tile names from 1, so Tile(2) ends in "Item 3".
std::string Tile(int i) { return std::string(kShop) + "/Window/Grid/Item " + std::to_string(i + 1); }
std::string PreviewSkin() {
  auto* hero = qm::GameObject::Find("Canvas")->FindChild(std::string(kShop) + "/Window/Stage/Hero")->GetComponent<UISkeleton>();
  return hero && hero->skeleton() ? hero->skeleton()->SkinName() : "<none>";
}

// The shop opened from the home screen with `coins` to spend.
void OpenShop(test::Screens& s, int coins) {
  // Start comes first because the coins go through CoinManager::Instance. The helper returns void
  // since ASSERT_TRUE can only be used in such a function.
  s.Start();
  CoinManager::Instance->UpdateCoin(coins);
  s.Tap("Home/Top/Shop");
  s.Seconds(0.5f);
  ASSERT_TRUE(s.Shows(kShop));
}

// The first skin on sale that costs more than nothing, with its index.
std::pair<int, Item> FirstOnSale(int type) {
  // Returns a copy of the item with its id, or -1 and a default item when the type has nothing for
  // sale.
  for (const Item& item : ItemList::Shipped().Get(type))
    if (!item.isFree && item.price > 0) return {item.id, item};
  return {-1, {}};
}

TEST(Shop, BuyingASkinTakesItsPriceOnceSavesItAndEquipsIt) {
  test::Screens s;
  const auto [id, item] = FirstOnSale(0);
  ASSERT_GE(id, 0);
  // The 7 spare coins make the sum exact: a wrong price or a second charge would leave another
  // number.
  OpenShop(s, item.price + 7);
  EXPECT_EQ(PreviewSkin(), "0") << "the preview wears what is equipped";
  s.Tap(Tile(id));
  ASSERT_TRUE(s.Shows(std::string(kShop) + "/Window/Buy"));
  EXPECT_NE(s.TextOf(std::string(kShop) + "/Window/Buy/Price").find(std::to_string(item.price)), std::string::npos);
  EXPECT_EQ(PreviewSkin(), std::to_string(id)) << "pointing at a skin tries it on";
  EXPECT_FALSE(PrefInfo::IsUnlocked(id, 0)) << "pointing is not buying";

  s.Tap(std::string(kShop) + "/Window/Buy");
  EXPECT_EQ(CoinManager::Instance->GetCoin(), 7);
  // The default of -1 tells a balance that was never saved apart from a saved one.
  EXPECT_EQ(qm::KeyValueStore::Default().GetInt("Coin", -1), 7);
  EXPECT_TRUE(PrefInfo::IsUnlocked(id, 0));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), id);
  EXPECT_FALSE(s.Shows(std::string(kShop) + "/Window/Buy")) << "nothing left to buy on an owned skin";
  ASSERT_TRUE(AnalyticsManager::Instance);
  EXPECT_EQ(AnalyticsManager::Instance->events.back(), "SHOP_BUY_HERO_" + std::to_string(id));

  // Tapping it again equips it and takes nothing.
  s.Tap(Tile(id));
  EXPECT_EQ(CoinManager::Instance->GetCoin(), 7);
}

TEST(Shop, TooFewCoinsBuyNothingAndChangeNothing) {
  test::Screens s;
  const auto [id, item] = FirstOnSale(0);
  // One coin short is the closest a refused purchase can come to the price.
  OpenShop(s, item.price - 1);
  s.Tap(Tile(id));
  s.Tap(std::string(kShop) + "/Window/Buy");
  EXPECT_EQ(CoinManager::Instance->GetCoin(), item.price - 1);
  EXPECT_EQ(qm::KeyValueStore::Default().GetInt("Coin", -1), item.price - 1);
  EXPECT_FALSE(PrefInfo::IsUnlocked(id, 0));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 0);
  s.Seconds(0.5f);
  EXPECT_FALSE(s.Shows(kShop)) << "the shop closes on the refused purchase";
}

TEST(Shop, AnOwnedSkinIsEquippedAtOnceWithoutTheBuyButton) {
  test::Screens s;
  // Ownership is stored before the game starts, and the purse is empty, so equipping cannot have
  // gone through a purchase.
  PrefInfo::SetUnlocked(2, true, 0);
  OpenShop(s, 0);
  s.Tap(Tile(2));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 2);
  EXPECT_FALSE(s.Shows(std::string(kShop) + "/Window/Buy"));
  EXPECT_EQ(PreviewSkin(), "2");
  s.Tap(std::string(kShop) + "/Window/Close");
  s.Seconds(0.5f);
  auto* homeHero = s.Obj("Home/Background/Hero")->GetComponent<UISkeleton>();
  EXPECT_EQ(homeHero->skeleton()->SkinName(), "2") << "the home screen's hero changes clothes too";
}

TEST(Shop, AFreeItemIsNeverSold) {
  test::Screens s;
  int freeId = -1;
  for (const Item& item : ItemList::Shipped().skinList)
    if (item.isFree) freeId = item.id;
  ASSERT_GE(freeId, 0) << "the catalogue has a skin won by playing";
  // With this many coins, a refusal can't come from the price.
  OpenShop(s, 99999);
  s.Tap(Tile(freeId));
  EXPECT_EQ(s.TextOf(std::string(kShop) + "/Window/Buy/Price"), "PLAY TO UNLOCK");
  s.Tap(std::string(kShop) + "/Window/Buy");
  s.Seconds(0.4f);
  EXPECT_TRUE(s.Shows("Panels/Message Panel"));
  EXPECT_EQ(CoinManager::Instance->GetCoin(), 99999);
  EXPECT_FALSE(PrefInfo::IsUnlocked(freeId, 0));
}

TEST(Shop, TheWeaponsTabListsTheWeaponsAndBuysOne) {
  test::Screens s;
  const auto [id, item] = FirstOnSale(1);
  ASSERT_GE(id, 0);
  OpenShop(s, item.price);
  s.Tap(std::string(kShop) + "/Window/Weapons");
  EXPECT_TRUE(s.Shows(std::string(kShop) + "/Window/Weapons/On"));
  EXPECT_FALSE(s.Shows(std::string(kShop) + "/Window/Heroes/On"));
  const size_t weapons = ItemList::Shipped().coinList.size();
  // Tiles up to the number of weapons must show and the rest of the six must not: with four
  // weapons, Item 5 and Item 6 are hidden. The weapons are the entries of coinList.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.Shows(Tile(static_cast<int>(i))), i < weapons) << i;
  s.Tap(Tile(id));
  s.Tap(std::string(kShop) + "/Window/Buy");
  EXPECT_EQ(CoinManager::Instance->GetCoin(), 0) << "the exact price leaves nothing";
  EXPECT_TRUE(PrefInfo::IsUnlocked(id, 1));
  // The equipped skin is kept per type, so a weapon's id must not land in the hero's slot.
  EXPECT_EQ(PrefInfo::GetCurrentSkin(1), id);
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 0) << "the hero keeps its skin";
}

}  // namespace
