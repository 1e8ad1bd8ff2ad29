#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Prefab.h"
#include "game/actors/Hero.h"
#include "game/fx/EffectAbstract.h"
#include "game/modes/LiquidDrop.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/RecordingMap.h"

namespace quill::test {

// Also counts the re-checks a dying monster asks for.
class CheckingMap : public RecordingMap {
 public:
  int checkCount = 0;
  void Check() override { ++checkCount; }
};

// A level of the game scene with the shipped assets: a floor whose top is at y = 0, a map
// that hears the verdicts, and creatures built from their prefabs with their feet where asked.
struct CreatureLevel {
  CreatureLevel() {
    qm::Assets::SetRoot(QM_ASSETS_DIR);
    Box("Ground", {0, -0.5f}, {30, 1});
    map = qm::GameObject::Create("Map")->AddComponent<CheckingMap>();
    game.levelManager->selectedLevelMap = map;
  }
  static qm::GameObject* Place(const std::string& prefab, qm::Vec2 at) {
    std::vector<std::string> errors;
    qm::GameObject* go = qm::Prefab::LoadFile(prefab, nullptr, errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    if (go) go->transform->localPosition = at;
    return go;
  }
  template <class T> T* Make(const std::string& prefab, qm::Vec2 at) {
    qm::GameObject* go = Place(prefab, at);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A hero that keeps its eyes shut: it never runs off after something by itself.
  Hero* MakeHero(qm::Vec2 feet) {
    Hero* hero = Make<Hero>("prefabs/hero.json", feet);
    if (hero) {
      hero->timer = 1000;
      map->hero = hero;
    }
    return hero;
  }
  // A static box of `size` centred at `centre`, with a tag; dynamic with a mass when asked.
  static qm::GameObject* Box(const char* tag, qm::Vec2 centre, qm::Vec2 size, float mass = 0) {
    qm::GameObject* go = qm::GameObject::Create(tag);
    go->SetActive(false);
    go->tag = tag;
    go->transform->localPosition = centre;
    if (mass > 0) go->AddComponent<qm::Rigidbody2D>()->mass = mass;
    go->AddComponent<qm::BoxCollider2D>()->size = size;
    go->SetActive(true);
    return go;
  }
  // A drop of water or lava with its centre at `at`, falling.
  static qm::GameObject* Drop(qm::Vec2 at, bool magma) {
    qm::GameObject* drop = qm::GameObject::Create("Drop");
    drop->SetActive(false);
    drop->tag = LiquidDrop::Tag;
    drop->transform->localPosition = at;
    drop->AddComponent<qm::Rigidbody2D>()->mass = 0.05f;
    drop->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
    drop->AddComponent<LiquidDrop>()->isMagma = magma;
    drop->SetActive(true);
    return drop;
  }
  // Pools the death effect (kind 2) of the shipped game, so a test can see it shown.
  void PoolDeathEffect() {
    game.effects->prefabs = {"", "", "prefabs/fx/02_hero_death"};
    game.effects->Awake();
  }
  // Death effects showing now.
  int DeathEffectsShown() const {
    int n = 0;
    if (game.effects->list.size() > 2)
      for (auto& fx : game.effects->list[2]) n += fx && fx->gameObject->activeSelf();
    return n;
  }
  void Run(float seconds) { game.engine.RunSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    return game.engine.RunUntil(done, static_cast<int>(seconds * 60) + 1);
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (auto& e : game.sound->effects) n += e.clip == clip;
    return n;
  }
  static std::string Animation(qm::SkeletonAnimation* anim) { return anim ? anim->AnimationName() : ""; }

  GameScene game{{}};
  CheckingMap* map = nullptr;
};

}  // namespace quill::test
