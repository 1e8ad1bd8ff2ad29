/*
 * Fits, shakes and zooms a set of cameras together. Start resolves the camera components, records
 * the rest position and sets the fitted size, so it must run before a zoom or Restore can change
 * any camera's size. Shaking runs in Update on the camera objects, while zooming runs in a
 * coroutine on the rig above them, so the two can overlap without writing the same position.
 */
#include "game/fx/CameraShake.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Screen.h"

namespace quill {

QM_FIELDS(CameraShake, cams, sceneWidth, defaultSize)

namespace {
constexpr float ZoomInShrink = 1.5f;  // half-height units per second
constexpr float ZoomOutGrow = 2.0f;
constexpr float RigTolerance = 0.03f;
}  // namespace

float CameraShake::FitSize(float width, int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 5;
  const float ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
  if (ratio >= 0.73f && ratio <= 0.77f) return 5;
  // Width 5 on 1080 by 1920 gives 5 / 1080 * 0.5 * 1920 = 4.44. On 1920 by 1080 it gives 1.41,
  // which the landscape floor raises to 5.
  const float size = width / static_cast<float>(screenWidth) * 0.5f * static_cast<float>(screenHeight);
  return ratio > 1 ? std::max(5.0f, size) : size;
}

void CameraShake::Awake() {
  if (!Instance) Instance = this;
  _transform = transform;
}

void CameraShake::Start() {
  cameras.clear();
  for (auto& cam : cams) cameras.push_back(cam ? cam->GetComponent<qm::Camera>() : nullptr);
  if (!cams.empty() && cams[0]) defaultPos = cams[0]->transform->localPosition;
  defaultSize = FitSize(sceneWidth, qm::Screen::width, qm::Screen::height);
  // Every camera, not only the main one: the liquid drawn through the second camera must lie
  // exactly over the world from the first frame on.
  SetSizes(defaultSize);
}

void CameraShake::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void CameraShake::Update() {
  if (shakeTimer >= 0) {
    // One jolt is shared by all the cameras so their pictures stay aligned. It adds to the current
    // position, so the offsets pile up until the shake ends.
    const qm::Vec3 jolt = qm::Random::insideUnitSphere() * shakePower;
    for (auto& cam : cams)
      if (cam) cam->transform->SetPosition(cam->transform->position() + qm::Vec3(jolt.x, jolt.y, 0));
    shakeTimer -= qm::Time::deltaTime;
    return;
  }
  if (cams.empty() || !cams[0] || cams[0]->transform->localPosition.x == 0) return;
  // Each frame halves the distance to the main camera's rest position: an offset of 0.4 becomes
  // 0.2, then 0.1.
  for (auto& cam : cams)
    if (cam) cam->transform->localPosition = (cam->transform->localPosition + defaultPos) * 0.5f;
}

void CameraShake::Shake(float power, float seconds) {
  shakePower = power;
  shakeTimer = seconds;
}

void CameraShake::SetActiveSecondCamera(bool active) {
  if (cams.size() > 1 && cams[1]) cams[1]->SetActive(active);
}

void CameraShake::SetSizes(float size) {
  for (auto& cam : cameras)
    if (cam) cam->orthographicSize = size;
}

void CameraShake::Restore() {
  StopCoroutine(zoom);
  zoom = {};
  if (_transform) _transform->localPosition = {0, 0, 0};
  SetSizes(defaultSize);
}

void CameraShake::StartZoom(qm::Routine routine) {
  // A running zoom is stopped first, otherwise two routines would pull the rig and the sizes in
  // different directions.
  StopCoroutine(zoom);
  zoom = StartCoroutine(std::move(routine));
}

void CameraShake::ZoomIn(qm::Vec3 position, float size) { StartZoom(DoZoomIn(position, size)); }
void CameraShake::ZoomOut() { StartZoom(DoZoomOut()); }

qm::Routine CameraShake::DoZoomIn(qm::Vec3 target, float size) {
  // The size in force when the zoom begins becomes the one that ZoomOut and Restore return to.
  if (qm::Camera* main = Main()) defaultSize = main->orthographicSize;
  while (_transform) {
    // The rig covers 15% of the remaining distance per frame, whereas the size shrinks by elapsed
    // time: from 5 to 3.5 takes one second. The routine ends only when both have arrived.
    _transform->localPosition = target + (_transform->localPosition - target) * 0.85f;
    qm::Camera* main = Main();
    if (main && main->orthographicSize > size)
      for (auto& cam : cameras)
        if (cam) cam->orthographicSize -= ZoomInShrink * qm::Time::deltaTime;
    const bool isSmallEnough = !main || main->orthographicSize <= size;
    if (isSmallEnough && (_transform->localPosition - target).Magnitude() < RigTolerance) {
      _transform->localPosition = target;
      break;
    }
    co_await qm::NextFrame();
  }
}

qm::Routine CameraShake::DoZoomOut() {
  while (_transform) {
    _transform->localPosition = _transform->localPosition * 0.9f;
    qm::Camera* main = Main();
    if (main && main->orthographicSize < defaultSize)
      for (auto& cam : cameras)
        if (cam) cam->orthographicSize += ZoomOutGrow * qm::Time::deltaTime;
    const bool isBigEnough = !main || main->orthographicSize >= defaultSize;
    if (isBigEnough && _transform->localPosition.Magnitude() < RigTolerance) {
      _transform->localPosition = {0, 0, 0};
      // The last step can overshoot, so every camera is set to the exact size.
      SetSizes(defaultSize);
      break;
    }
    co_await qm::NextFrame();
  }
}

}  // namespace quill
