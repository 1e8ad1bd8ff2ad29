#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/progress/Item.h"

namespace quill {

// The shop's catalogue, assets/data/items.json: the hero skins and the weapons on sale.
//   {"skinList": [{"id": 0, "type": 0, "isFree": false, "isConsume": false, "price": 0,
//                  "icon": "art/shop-skin-0.svg", "disableIcon": "art/shop-skin-0-off.svg",
//                  "name": "/Shop/Skin0"}, …],
//    "coinList": [… the weapons, type 1 …]}
// Entry i of a list has id i, so `Get(id, type)` is a plain index.
class ItemList {
 public:
  static constexpr const char* File = "data/items.json";
  static constexpr const char* WeaponPrefix = "weapon-";  // the hero's grip attachment per weapon id

  std::vector<Item> skinList;  // type 0
  std::vector<Item> coinList;  // type 1: weapons

  const std::vector<Item>& Get(int type) const { return type == 0 ? skinList : coinList; }
  // Null when the list has no such entry.
  const Item* Get(int id, int type) const;

  static std::optional<ItemList> Read(const std::string& fullPath, std::vector<std::string>& errors);
  // The catalogue under the current assets folder, read once per folder (empty and logged when
  // unreadable).
  static const ItemList& Shipped();
  // What a readable catalogue under `assetsRoot` names that is not there: icons, skins the
  // hero skeleton does not have, weapons it cannot draw.
  static std::vector<std::string> CheckAssets(const std::string& assetsRoot);
};

}  // namespace quill
