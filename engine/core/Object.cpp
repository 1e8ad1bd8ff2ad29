/*
 * Points each object's shared life token at it and clears it on destruction, so handles can
 * outlive the object; destroy requests go to the current Engine, if any.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace qm {

Object::Object() : token(std::make_shared<detail::LifeToken>()) { token->object = this; }

Object::~Object() { token->object = nullptr; }

void Object::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (Engine* e = Engine::Current()) e->ScheduleDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (Engine* e = Engine::Current()) e->DestroyNow(obj);
}

}  // namespace qm
