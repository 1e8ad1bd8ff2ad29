#pragma once
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actors/Hero.h"
#include "game/modes/LiquidDrop.h"
#include "tests/game/RecordingMap.h"
#include "tests/game/objects/ChestFixture.h"

namespace quill::test {

// A level of the shipped pieces on a floor at y = 0, whose map hears the verdicts; it plays
// level 12 of a mode, as the game controller would have it set up.
struct PieceLevel : ChestScene {
  explicit PieceLevel(int mode = 0, int level = 12) {
    map = qm::GameObject::Create("Map")->AddComponent<RecordingMap>();
    game.levelManager->selectedLevelMap = map;
    game.gameController->currentLevel = level;
    game.gameController->currentMode = mode;
  }
  template <class T> T* Piece(const std::string& prefab, qm::Vec2 at) {
    qm::GameObject* go = Place(prefab, at);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // A hero that keeps its eyes shut: it never runs anywhere by itself.
  Hero* StillHero(qm::Vec2 feet) {
    Hero* h = MakeHero(feet);
    if (h) h->timer = 1000;
    return h;
  }
  // A drop of water or lava let fall from `at`.
  qm::GameObject* Drop(qm::Vec2 at, bool magma) {
    qm::GameObject* drop = qm::GameObject::Create("Drop");
    drop->SetActive(false);
    drop->tag = LiquidDrop::Tag;
    drop->transform->localPosition = at;
    drop->AddComponent<qm::Rigidbody2D>();
    drop->AddComponent<qm::CircleCollider2D>()->radius = 0.1f;
    drop->AddComponent<LiquidDrop>()->isMagma = magma;
    drop->SetActive(true);
    return drop;
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) game.engine.Frame(1.0f / 60);
  }
  RecordingMap* map = nullptr;
};

}  // namespace quill::test
