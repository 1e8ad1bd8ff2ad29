#pragma once
#include <string>

namespace quill {

// One entry of the shop: a hero skin or a weapon. `id` is the skin's number, which is also its
// skin name in the hero skeleton ("0", "1", …), and its place in its list.
struct Item {
  static constexpr int Skin = 0;
  static constexpr int Weapon = 1;

  int id = 0;
  int type = Skin;
  bool isFree = false;      // never sold: the shop shows it as earned by playing
  int price = 0;            // coins
  std::string icon;         // art path of the picture once owned
  std::string disableIcon;  // art path of the picture while locked
  std::string name;         // shown on the shop's button
};

}  // namespace quill
