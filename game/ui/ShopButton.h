#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/objects/Item.h"

namespace quill {

// One tile of the shop: a skin or weapon with its name, drawn locked, owned or equipped.
class ShopButton : public qm::Component {
 public:
  int id = 0;
  int type = 0;
  qm::ObjectRef<qm::Text> nameText;
  qm::ObjectRef<qm::Image> panelImg, iconImg;
  qm::AssetRef<qm::Sprite> lockSprite, unlockSprite, currentSprite;
  bool isUnlocked = false;
  bool isConsume = false;
  Item item;

  void SetUp(int id, int type, const Item& item);
  // The tile's look when it is the pressed one (`isCurrent`) or not.
  void ShowState(bool isCurrent);
  void OnSelected();
};

}  // namespace quill
