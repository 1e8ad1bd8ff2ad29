/*
 * Drives the tower level's camera and passes on its outcome. SetUp rebuilds the live copy, finds
 * the hero, chest and blocks in it and chooses where the camera starts. Update then pans towards a
 * high chest or follows it, with MoveCamera easing the rig and carrying the backdrop along.
 * `isHigh` lasts for the pan and `canDestroy` opens when it ends, while `didMoveCam` outlives a
 * retry so that the pan is not repeated. `isFinished` lets the first outcome through.
 */
#include "game/modes/TowerMode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/actors/Character.h"
#include "game/actors/Hero.h"
#include "game/flow/GameController.h"
#include "game/fx/BackGroundManager.h"
#include "game/fx/CameraShake.h"
#include "game/modes/GoldSpawner.h"
#include "game/modes/HandTut.h"
#include "game/modes/RockSpawner.h"
#include "game/objects/WoodBlock.h"

namespace quill {
QM_FIELDS_DERIVED(TowerMode, LevelMap, tutObj, bgPos, delay)

namespace {
qm::GameObject* Backdrop() {
  BackGroundManager* bgm = BackGroundManager::Instance;
  // The backdrop is the third child, so at least three must exist.
  if (!bgm || bgm->transform->childCount() <= 2) return nullptr;
  return bgm->transform->GetChild(2)->gameObject;
}

float Lerp(float from, float to, float t) { return from + (to - from) * t; }
}  // namespace

void TowerMode::Init() {
  if (isInit) return;
  isInit = true;
  // An assigned template is kept. Otherwise the first child becomes it and is switched off,
  // leaving just its copy to be seen.
  if (!tempMap && gameObject->childCount() > 0) {
    tempMap = gameObject->GetChild(0);
    tempMap->SetActive(false);
  }
}

void TowerMode::Clean() {
  DestroyCopies();
  cleaning = true;
}

void TowerMode::HideLevel() {
  if (content) qm::Destroy(content.get());
  gameObject->SetActive(false);
}

void TowerMode::SetUp(int newLevel) {
  Clean();
  Init();
  if (RockSpawner::Instance) RockSpawner::Instance->ClearAll();
  if (GoldSpawner::Instance) GoldSpawner::Instance->ClearAll();
  totalDestroyedCoin = 0;
  isCoinDestroyed = false;
  Attach(tempMap.get());
  isFinished = false;
  cam = CameraShake::Instance ? CameraShake::Instance->_transform.get() : nullptr;
  // These point into the previous copy, and stay null if the new one has no match.
  hero = nullptr;
  zoomInCharacter = nullptr;
  followChest = nullptr;
  if (qm::GameObject* live = content.get()) {
    if (Hero* h = live->GetComponentInChildren<Hero>()) {
      hero = h;
      zoomInCharacter = h;
    }
    for (Character* c : live->GetComponentsInChildren<Character>())
      if (c->CompareTag("Chest")) {
        followChest = c;
        break;
      }
  }
  canDestroy = false;
  isHigh = false;
  // Without a chest the height is 0, below HighChest, so no pan is planned.
  const float chestY = followChest ? followChest->transform->localPosition.y : 0;
  if (didMoveCam) {
    // A retry starts at the chest: the player has seen the tower once.
    canDestroy = true;
    if (cam) {
      // The rig jumps straight there, never below 0, and the backdrop height is matched to it.
      cam->localPosition.y = std::max(0.0f, chestY);
      bgPos.y = cam->localPosition.y;
    }
  } else {
    a = StartInertia;
    if (chestY > HighChest) {
      isHigh = true;
      // The pan's moving target starts from where the rig stands now.
      if (cam) defaultPos = cam->localPosition;
    } else {
      canDestroy = true;
    }
    didMoveCam = true;
  }
  LevelMap::SetUp(newLevel);
  bg = Backdrop();
  if (bg) {
    bg->SetActive(true);
    bg->transform->localPosition = bgPos;
  }
  // The list refers to blocks of the old copy and is rebuilt from the new one.
  blocks.clear();
  if (content)
    for (WoodBlock* b : content->GetComponentsInChildren<WoodBlock>()) blocks.emplace_back(b);
  if (HandTut::Instance) HandTut::Instance->Hide();
}

void TowerMode::MoveCamera(float y) {
  if (!cam) return;
  pos.y = std::max(0.0f, y);
  qm::Vec3& p = cam->localPosition;
  // Each call closes a tenth of the gap: from 0 towards 5 the rig goes to 0.5, then 0.95.
  p = {Lerp(p.x, pos.x, Follow), Lerp(p.y, pos.y, Follow), Lerp(p.z, pos.z, Follow)};
  bgPos.y = p.y;
  if (bg) bg->transform->localPosition = bgPos;
}

void TowerMode::Update() {
  if (isFinished || !followChest || !content) return;
  // Outside the pan the chest is followed by its body's position, or by its transform when it has
  // no body.
  if (!isHigh) {
    const qm::Rigidbody2D* body = followChest->GetRB();
    MoveCamera(body ? body->position().y : followChest->transform->position().y);
    return;
  }
  if (delay > 0) {
    delay -= qm::Time::deltaTime;
    return;
  }
  const float chestY = followChest->transform->localPosition.y;
  MoveCamera(defaultPos.y);
  // Here `a` is the share of the gap that remains: with the chest at 10 and the target at 0, 0.99
  // moves the target to 0.1.
  defaultPos.y = Lerp(chestY, defaultPos.y, a);
  // Dropping from 0.99 to the 0.95 floor takes about eight frames, so the pan gathers speed
  // gently.
  a = std::max(MinInertia, a - InertiaStep);
  // This tests the target, not the rig, which trails behind it and catches up in follow mode.
  if (defaultPos.y > chestY - PanDone) {
    canDestroy = true;
    isHigh = false;
  }
}

void TowerMode::OnDisable() {
  // The backdrop hangs under the background manager, so it would stay visible when this map is
  // switched off.
  if (qm::GameObject* b = bg ? bg.get() : Backdrop()) b->SetActive(false);
}

void TowerMode::OnDrag(qm::Component*) {
  if (tutObj) tutObj->SetActive(false);
}

void TowerMode::DestroyAllBlock() {
  for (auto& b : blocks)
    if (b) b->Destroy();
}

void TowerMode::Finish() {
  // Finish and Lose test the same flag, so the controller hears one verdict per try.
  if (isFinished) return;
  isFinished = true;
  if (GameController::Instance) GameController::Instance->FinishLevel();
}

void TowerMode::Lose() {
  if (isFinished) return;
  isFinished = true;
  if (GameController::Instance) GameController::Instance->GameOver();
}

}  // namespace quill
