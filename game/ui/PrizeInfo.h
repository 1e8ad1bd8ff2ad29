#pragma once
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

enum class PrizeType { Cash = 0, Hat = 1, Skin = 2, Armor = 3, Medkit = 4 };

// One prize of the reward crates: `id` coins for Cash, the skin's id for Skin.
struct PrizeInfo {
  PrizeType type = PrizeType::Cash;
  int id = 0;
  qm::AssetRef<qm::Sprite> icon;

  // Whether the player can be given it now: coins always, a skin not yet owned. The game has
  // no hats, armour or medkits to give.
  bool CanGrant() const;
  // Gives it; false (and nothing given) when it cannot be.
  bool Grant() const;
};

}  // namespace quill
