/*
 * Recentres and rescales the backdrop from the camera's current state in LateUpdate, after the
 * frame's Update calls have moved the cameras. Its own depth is kept.
 */
#include "game/fx/BackdropFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace quill {
QM_FIELDS(BackdropFit, margin)

void BackdropFit::LateUpdate() {
  qm::Camera* cam = qm::Camera::main();
  auto* sr = gameObject->GetComponent<qm::SpriteRenderer>();
  if (!cam || !sr || !sr->sprite) return;
  const qm::Vec2 size = sr->sprite->WorldSize();
  if (size.x <= 0 || size.y <= 0) return;
  const float viewH = 2 * cam->orthographicSize, viewW = viewH * cam->aspect();
  // The larger ratio covers both axes: a 5 by 10 view over a 10 by 10 picture gives max(0.5, 1) *
  // 1.02 = 1.02.
  const float scale = std::max(viewW / size.x, viewH / size.y) * margin;
  const qm::Vec3 at = cam->transform->position();
  transform->SetPosition({at.x, at.y, transform->position().z});
  transform->localScale = {scale, scale, 1};
}

}  // namespace quill
