#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/objects/ItemList.h"
#include "game/ui/Panel.h"

namespace quill {

class ShopButton;
class UISkeleton;
class EquippedWeapon;

// The shop: hero skins and weapons for coins, with a hero in front that wears what the player
// points at. An owned item is equipped with one tap; one not owned shows its price and the
// buy button.
class ShopPanel : public Panel {
 public:
  static inline ShopPanel* Instane = nullptr;
  std::vector<qm::ObjectRef<ShopButton>> buttons;  // in display order
  qm::ObjectRef<qm::GameObject> skinOn, skinOff, weaponOn, weaponOff, buyBtn;
  qm::ObjectRef<qm::Text> priceText;
  qm::ObjectRef<UISkeleton> heroAni;
  qm::ObjectRef<EquippedWeapon> heroWeapon;  // the preview's hand
  int type = 0;  // the item type the preview's skin follows (not authored: "type" names the component)
  ShopButton* currentButton = nullptr;
  bool isInit = false;
  int tab = 0;

  void PostInit() override;
  // A panel that was never shown never wakes, so it lets go in its destructor.
  ~ShopPanel() override {
    if (Instane == this) Instane = nullptr;
  }
  void SetUp();
  void ActiveTab(int tabType);
  void SetSelected(ShopButton* button);
  void BuySelected();
  void Deactive() override;

  static const ItemList& Items() { return ItemList::Shipped(); }

 private:
  void Preview(const Item& item);
  void SetPriceText(const Item& item);
};

}  // namespace quill
