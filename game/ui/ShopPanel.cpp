/*
 * Fills a row of shop tiles from the item list of the chosen tab and takes a chosen tile through
 * preview, equipping or purchase. Ownership and the equipped ids live in PrefInfo and coins in
 * CoinManager; the panel itself keeps the tab and the current tile. ActiveTab redraws the tiles
 * from the saved state, so it runs after each change to that state. SetSelected makes a tile
 * current, and BuySelected acts on whichever tile is current when it is called.
 */
#include "game/ui/ShopPanel.h"

#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"
#include "game/progress/CoinManager.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/EquippedWeapon.h"
#include "game/ui/Home.h"
#include "game/ui/MessagePanel.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/ShopButton.h"
#include "game/ui/UISkeleton.h"

namespace quill {
QM_FIELDS_DERIVED(ShopPanel, Panel, buttons, skinOn, skinOff, weaponOn, weaponOff, buyBtn, priceText, heroAni,
                  heroWeapon)
QM_METHODS(ShopPanel, SetUp, ActiveTab, BuySelected)

namespace {
std::string PlayToUnlock() { return qm::Localization::Default().Get("/Shop/PlayToUnlockText"); }
}  // namespace

// Players who owned the first heroes before purchases were counted are counted once.
void ShopPanel::PostInit() {
  Instane = this;
  if (qm::KeyValueStore::Default().GetInt("LogCharacter", 0) != 0) return;
  // Written even when neither hero is owned, so heroes 1 and 2 bought later are logged by
  // BuySelected alone and not a second time here.
  qm::KeyValueStore::Default().SetInt("LogCharacter", 1);
  for (int id : {1, 2})
    if (PrefInfo::IsUnlocked(id, 0)) AnalyticsManager::Log("SHOP_BUY_HERO_" + std::to_string(id));
}

void ShopPanel::SetUp() {
  if (Home::Instance && Home::Instance->isStarted) return;  // a game is starting
  // On the first opening isInit is still false, so ActiveTab leaves the preview to the last line
  // of this method, after Show.
  ActiveTab(0);
  Show();
  isInit = true;
  if (const Item* equipped = Items().Get(PrefInfo::GetCurrentSkin(type), type)) Preview(*equipped);
}

void ShopPanel::ActiveTab(int tabType) {
  tab = tabType == 0 ? 0 : 1;
  SetActive(skinOn, tab == 0);
  // Each tab has an on and an off object: tab 0 shows skinOn with weaponOff, tab 1 the other pair.
  SetActive(weaponOff, tab == 0);
  SetActive(skinOff, tab == 1);
  SetActive(weaponOn, tab == 1);
  const std::vector<Item>& list = Items().Get(tab);
  const int equipped = PrefInfo::GetCurrentSkin(tab);
  // Cleared first, so a tile of the other tab can't stay current when the equipped item has no
  // tile here; the buy button is then hidden.
  currentButton = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    ShopButton* button = buttons[i].get();
    if (!button) continue;
    // With 9 items and 12 buttons, buttons 9 to 11 are hidden. Items past the last button get no
    // tile.
    if (i < list.size()) {
      button->gameObject->SetActive(true);
      button->SetUp(list[i].id, tab, list[i]);
      if (list[i].id == equipped) currentButton = button;
    } else {
      button->gameObject->SetActive(false);
    }
  }
  SetActive(buyBtn, currentButton && !currentButton->isUnlocked);
  if (isInit) {
    const Item* shown = Items().Get(equipped, tab);
    if (shown) Preview(*shown);
  }
}

void ShopPanel::SetSelected(ShopButton* button) {
  if (!button) return;
  // Hidden tiles are passed over, as ActiveTab gave them no item of this tab.
  for (auto& ref : buttons)
    if (ShopButton* b = ref.get(); b && b->gameObject->activeSelf()) b->ShowState(b == button);
  currentButton = button;
  SetActive(buyBtn, !button->isUnlocked);
  Preview(button->item);
  if (button->isUnlocked) {
    PrefInfo::SetCurrentSkin(button->id, button->type);
    ActiveTab(button->type);
    return;
  }
  SetPriceText(button->item);
}

void ShopPanel::SetPriceText(const Item& item) {
  if (!priceText) return;
  if (item.isFree) {
    priceText->text = PlayToUnlock();
    return;
  }
  priceText->font = qm::Localization::Default().CurrentFont();
  priceText->text = "<size=40>" + qm::Localization::Default().Get("/Common/Buynowtext") + "</size>\n<sprite=0>" +
                    std::to_string(item.price);
}

void ShopPanel::BuySelected() {
  ShopButton* button = currentButton;
  if (!button || button->isUnlocked) return;
  // A copy, because ActiveTab sets the tiles up again while the item is still needed below.
  const Item item = button->item;
  if (item.isFree) {
    if (MessagePanel::Instance) MessagePanel::Instance->SetUp(PlayToUnlock(), "MESSAGE", false);
    return;
  }
  CoinManager* coins = CoinManager::Instance;
  // A balance equal to the price is enough: 500 coins buy an item of 500 and leave 0. With less,
  // the shop closes and nothing is charged or unlocked.
  if (!coins || coins->GetCoin() < item.price) {
    Close();
    return;
  }
  coins->AddCoin(-item.price);
  // Saved before ActiveTab, which reads the equipped id back to find the current tile.
  PrefInfo::SetUnlocked(item.id, true, item.type);
  PrefInfo::SetCurrentSkin(item.id, item.type);
  ActiveTab(item.type);
  SetActive(buyBtn, false);
  AnalyticsManager::Log("SHOP_BUY_HERO_" + std::to_string(item.id));
}

// The home screen's hero changes clothes with the player.
void ShopPanel::Deactive() {
  Panel::Deactive();
  if (Home::Instance) ResultPanel::DressHero(Home::Instance->heroAnim.get());
}

// The preview wears the skin pointed at on the heroes tab, and holds the weapon pointed at on
// the weapons tab in its equipped skin.
void ShopPanel::Preview(const Item& item) {
  UISkeleton* hero = heroAni.get();
  if (!hero) return;
  qm::Skeleton* skel = hero->skeleton();
  if (!skel) return;
  if (item.type == 0) {
    skel->SetSkin(std::to_string(item.id));
    if (heroWeapon) heroWeapon->weaponId = -1;
    hero->Play("idle");
  } else {
    skel->SetSkin(std::to_string(PrefInfo::GetCurrentSkin(0)));
    if (heroWeapon) heroWeapon->weaponId = item.id;
    hero->Play("idle_sword");
  }
}

}  // namespace quill
