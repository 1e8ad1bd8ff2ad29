#pragma once
#include <string>

#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

// One entry of the shop: a hero skin (type 0, `id` is the skin's name in the hero skeleton) or
// a weapon (type 1, `id` names the weapon's drawing on the hero's grip). `name` is a language
// key path.
struct Item {
  int id = 0;
  int type = 0;
  bool isFree = false;  // won by playing, never sold
  bool isConsume = false;
  int price = 0;  // coins
  qm::AssetRef<qm::Sprite> icon, disableIcon;
  std::string name;
};

}  // namespace quill
