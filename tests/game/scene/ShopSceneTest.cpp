/*
 * Drives the shipped game through simulated taps and checks that what is chosen in the shop ends
 * up on the hero. A small fixture holds the game, the input simulator and the canvas; its Load
 * must run before the first tap, because element paths are resolved from the canvas it finds. The
 * test seeds coins and an owned skin, taps through the shop, starts a level, then reads the hero's
 * skeleton.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ShippedGame.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/CoinManager.h"
#include "game/objects/ItemList.h"
#include "game/progress/PrefInfo.h"

using namespace quill;
using quill::test::ShippedGame;

namespace {

// The shipped game with a finger: presses land in the middle of a screen's element.
class ShippedScreens {
 public:
  ShippedScreens() {
    game.engine.GetSystem<qm::InputSystem>();
    game.engine.GetSystem<qm::RenderSystem>().SetDevice(std::make_unique<qm::NullRenderDevice>(540, 960));
    sim = std::make_unique<qm::InputSimulator>(game.engine);
  }
  void Load() {
    game.Load();
    canvas = qm::GameObject::Find("Canvas")->GetComponent<qm::Canvas>();
    sim->StepSeconds(1.0f);
  }
  qm::GameObject* Obj(const std::string& path) const { return canvas->gameObject->FindChild(path); }
  void Tap(const std::string& path) {
    qm::GameObject* o = Obj(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not on screen";
    // Corners 0 and 2 are diagonal opposites, so half their sum is the centre. A failed ASSERT
    // above returns from Tap alone; the calling test carries on.
    qm::Vec2 c[4];
    o->GetComponent<qm::RectTransform>()->GetCanvasCorners(c);
    sim->Press(canvas->CanvasToScreen((c[0] + c[2]) * 0.5f), 1);
    sim->Step();
    sim->Release(1);
    sim->Step();
  }

  ShippedGame game;
  std::unique_ptr<qm::InputSimulator> sim;
  qm::Canvas* canvas = nullptr;
};

// The first item of a list that is on sale.
int OnSale(int type, int skip = 0) {
  // The short circuit lets skip count down only on items for sale: with skip 1 the first one
  // compares 1 to 0 and is passed over, the second compares 0 to 0 and is returned.
  for (const Item& item : ItemList::Shipped().Get(type))
    if (!item.isFree && item.price > 0 && skip-- == 0) return item.id;
  return -1;
}

// An owned skin equipped with a tap and a weapon bought are what the hero wears in the next
// level.
TEST(ShopScene, AnEquippedSkinAndABoughtWeaponAreWornInTheNextLevel) {
  ShippedScreens s;
  const int skin = OnSale(0, 1), weapon = OnSale(1, 1);
  ASSERT_GT(skin, 0);
  ASSERT_GT(weapon, 0);
  // Both values are stored before Load, so they are already there when the scene's managers start.
  qm::KeyValueStore::Default().SetInt("Coin", 100000);
  PrefInfo::SetUnlocked(skin, true, 0);
  s.Load();
  const std::string shop = "Panels/Shop Panel/Window";
  s.Tap("Home/Top/Shop");
  s.sim->StepSeconds(0.5f);
  // Grid entries are named one above the item id, so id 3 is tapped as "Item 4".
  s.Tap(shop + "/Grid/Item " + std::to_string(skin + 1));
  s.Tap(shop + "/Weapons");
  s.Tap(shop + "/Grid/Item " + std::to_string(weapon + 1));
  s.Tap(shop + "/Buy");
  // Only the weapon's price may be missing, since the skin was already owned.
  EXPECT_EQ(qm::KeyValueStore::Default().GetInt("Coin", -1), 100000 - ItemList::Shipped().Get(weapon, 1)->price);
  s.Tap(shop + "/Close");
  s.sim->StepSeconds(0.5f);

  s.Tap("Home/Center/Play");
  s.sim->StepSeconds(4.0f);
  auto* mission = dynamic_cast<NormalLevelMap*>(GameController::Instance->levelManager->selectedLevelMap.get());
  ASSERT_TRUE(mission && mission->currentMap && mission->currentMap->hero);
  auto* hero = dynamic_cast<Hero*>(mission->currentMap->hero.get());
  ASSERT_TRUE(hero);
  ASSERT_TRUE(hero->anim && hero->anim->skeleton());
  EXPECT_EQ(hero->anim->skeleton()->SkinName(), std::to_string(skin)) << "the hero wears the skin equipped";

  // Armed (its sword animations show the plain sword), it holds the weapon bought instead.
  hero->anim->state()->SetAnimation(0, "idle_sword", true);
  s.sim->StepSeconds(0.5f);
  const qm::Skeleton& skel = *hero->anim->skeleton();
  // Stays -1 if no slot is named "sword", which the ASSERT catches before the cast to size_t.
  int grip = -1;
  for (size_t i = 0; i < skel.Data().slots.size(); ++i)
    if (skel.Data().slots[i].name == "sword") grip = static_cast<int>(i);
  ASSERT_GE(grip, 0);
  EXPECT_EQ(skel.slots[static_cast<size_t>(grip)].attachment, ItemList::WeaponPrefix + std::to_string(weapon));
  EXPECT_TRUE(skel.GetAttachment(grip)) << "and the skeleton can draw it";
}

}  // namespace
