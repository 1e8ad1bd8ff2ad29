/*
 * Lets a trigger contact or a call to Active set off a list of linked objects. Start picks the
 * switch's picture from a linked door, and both triggers run DoActive, which plays sound and
 * animation, waits and then calls OnActive on each target. didActivated guards the contact path
 * alone, so each call to Active runs the sequence again.
 */
#include "game/flow/Level.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CollisionHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/Character.h"
#include "game/flow/IOnActivated.h"
#include "game/fx/Animator.h"
#include "game/fx/SoundManager.h"
#include "game/objects/Door.h"

namespace quill {
QM_FIELDS(Level, objs, clip, sprite1, sprite2)
// Only enters reach it: no stay events for its contacts.
QM_COLLISION_HOOKS(Level)
QM_METHODS(Level, Active)

void Level::Start() {
  ani = GetComponent<Animator>();
  for (auto& obj : objs) {
    // The search goes by object name and ends at the first match; one without a Door component
    // counts as not shut.
    if (!obj || obj->name.find("Door") == std::string::npos) continue;
    Door* door = obj->GetComponent<Door>();
    bool isShut = door && door->isShut;
    if (gameObject->childCount() > 1)
      if (auto* look = gameObject->GetChild(1)->GetComponent<qm::SpriteRenderer>())
        look->sprite = isShut && sprite2 ? sprite2 : sprite1;
    break;
  }
}

bool Level::CanPress(qm::Collider2D* other) {
  qm::GameObject* go = other->gameObject;
  // The collider may sit on a child of the creature, so its parents are searched too.
  if (go->GetComponentInParent<Character>()) return true;
  for (const char* tag : {"Rock", "Coin", "Weight", "Sword", "Saw"})
    if (go->CompareTag(tag)) return true;
  return go->layer == SwitchingLayer;
}

void Level::OnTriggerEnter2D(qm::Collider2D* other) {
  if (didActivated || !other || !CanPress(other)) return;
  didActivated = true;
  gameObject->layer = ActivatedLayer;
  StartCoroutine(DoActive());
  if (auto* box = GetComponent<qm::BoxCollider2D>()) box->SetEnabled(false);
}

void Level::Active() { StartCoroutine(DoActive()); }

qm::Routine Level::DoActive() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(clip, 1.0f);
  if (ani) ani->SetTrigger("Active");
  co_await qm::WaitForSeconds(0.4f);
  for (auto& obj : objs) {
    if (!obj) continue;
    IOnActivated* target = nullptr;
    for (auto& c : obj->Components())
      if ((target = dynamic_cast<IOnActivated*>(c.get()))) break;
    // The target may sit on the object's first child; nothing deeper is searched.
    if (!target && obj->childCount() > 0)
      for (auto& c : obj->GetChild(0)->Components())
        if ((target = dynamic_cast<IOnActivated*>(c.get()))) break;
    if (target) target->OnActive();
  }
}

}  // namespace quill
