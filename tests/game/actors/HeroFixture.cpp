/*
 * Builds the hero, the floor and the tagged boxes that the hero tests stand in a scene. The hero's
 * object stays inactive until its body, collider, skeleton and clips are all set, and is then
 * switched on as a whole.
 */
#include "tests/game/actors/HeroFixture.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Hero.h"

namespace quill::test {

Hero* MakeHero(qm::Vec2 feet) {
  qm::GameObject* go = qm::GameObject::Create("Hero");
  go->SetActive(false);
  go->tag = "Hero";
  go->transform->localPosition = feet;
  auto* rb = go->AddComponent<qm::Rigidbody2D>();
  rb->freezeRotation = true;
  auto* box = go->AddComponent<qm::BoxCollider2D>();
  box->size = {0.4f, 0.9f};
  // Half the height, so the box's bottom edge is at 0.45 - 0.9 / 2 = 0 and the object's position
  // is its feet.
  box->offset = {0, 0.45f};
  auto* skeleton = go->AddComponent<qm::SkeletonAnimation>();
  skeleton->skeletonData.SetPath("skeletons/hero.json");
  Hero* hero = go->AddComponent<Hero>();
  hero->anim = skeleton;
  hero->dieSFXs = {Hero::Clip(DieClip)};
  hero->poisonSFX = Hero::Clip(PoisonClip);
  hero->slashSFX = Hero::Clip("audio/recipes/slice.json");
  hero->winSFXs = {Hero::Clip(WinClip)};
  hero->runSFX = Hero::Clip("audio/recipes/pin_whoosh.json");
  go->SetActive(true);
  return hero;
}

// The top edge is at -0.5 + 1 / 2 = 0, and x runs from -10 to 10.
qm::GameObject* MakeFloor() { return MakeBox("Floor", "Ground", {0, -0.5f}, {20, 1}); }

qm::GameObject* MakeBox(const char* name, const char* tag, qm::Vec2 centre, qm::Vec2 size) {
  qm::GameObject* go = qm::GameObject::Create(name);
  go->tag = tag;
  go->transform->localPosition = centre;
  go->AddComponent<qm::BoxCollider2D>()->size = size;
  return go;
}

}  // namespace quill::test
