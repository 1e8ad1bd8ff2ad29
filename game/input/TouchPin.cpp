#include "game/input/TouchPin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMap.h"
#include "game/fx/SoundManager.h"
#include "game/input/Pin.h"
#include "game/input/TouchHandler.h"

namespace quill {
QM_FIELDS(TouchPin, box, from, to, pin, pinTransform, mat)

namespace {
constexpr float PulseStep = 0.14279968f;     // about a seventh of a radian a frame
constexpr float ArriveDistance = 0.4f;
constexpr float FlyDistance = 10.0f;
constexpr float FlySpeed = 0.2f;             // per physics step
constexpr float FlyTime = 2.0f;
constexpr float BackSpeed = 0.05f;           // per physics step
constexpr float BackArrive = 0.04f;
constexpr float ShakeDegrees = 1.5f;
constexpr int ShakeSteps = 20;
}  // namespace

void TouchPin::Start() {
  if (pinTransform) scaleVt = pinTransform->localScale;
}

bool TouchPin::CanDrawPin() { return GameController::Instance && GameController::Instance->canDrawPin; }

// Where the pin shows in the world: the hint hand lives at the scene's root, and the pin's own
// local position (its body inside the placed pin) is always the origin.
qm::Vec3 TouchPin::GetPos() { return transform->position(); }

void TouchPin::Update() {
  if (!isHolding || !pinTransform) return;
  float offset = std::sin(a) / 40;
  a += PulseStep;
  vt = {offset, offset, vt.z};
  pinTransform->localScale = scaleVt + vt;
}

void TouchPin::OnPointerDown(const qm::PointerEventData&) {
  if (!CanDrawPin()) return;
  isHolding = true;
  touchPos = TouchHandler::GetMousePosition();
}

bool TouchPin::IsPull(qm::Vec2 d) const {
  if (d.Magnitude() < MinMove) return true;
  return qm::Vec2::Angle(transform->up(), d) < MaxPullAngle;
}

void TouchPin::OnPointerUp(const qm::PointerEventData&) {
  if (!CanDrawPin()) return;
  if (pinTransform) pinTransform->localScale = scaleVt;
  isHolding = false;
  a = 0;
  if (isMoving) return;
  qm::Vec3 d = TouchHandler::GetMousePosition() - touchPos;
  if (!IsPull({d.x, d.y})) {
    StartCoroutine(DoShake());
    ReportDrag();
    return;
  }
  if (box && mat)
    for (qm::Collider2D* c : box->colliders()) c->sharedMaterial = mat;
  isMoving = true;
  StartCoroutine(DoSlide());
  if (pin) pin->canDetect = true;
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::dragpin, 1);
  ReportDrag();
}

void TouchPin::ReportDrag() {
  GameController* gc = GameController::Instance;
  if (!gc || !gc->levelManager || !gc->levelManager->selectedLevelMap) return;
  gc->levelManager->selectedLevelMap->OnDrag(this);
}

qm::Routine TouchPin::DoSlide() {
  if (!box || !to) co_return;
  qm::Vec2 target = to->position();
  float k = 0.9f;
  while (qm::Vec2::Distance(box->position(), target) > ArriveDistance) {
    box->SetPosition(target + (box->position() - target) * k);
    k = std::max(k - qm::Time::fixedDeltaTime, 0.82f);
    if (isJam) {
      if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::pinBlock, 1);
      co_await qm::NextFrame();
      StartCoroutine(DoShake());
      co_await qm::WaitForSeconds(0.1f);
      StartCoroutine(DoSlideBack());
      co_return;
    }
    co_await qm::WaitForFixedUpdate();
    if (!box) co_return;
  }
  // Out of the layout: it no longer holds anything back while it flies away.
  for (qm::BoxCollider2D* c : gameObject->GetComponents<qm::BoxCollider2D>())
    if (!c->isTrigger) {
      c->SetEnabled(false);
      break;
    }
  isDone = true;
  qm::Vec2 away = box->position() + transform->up() * FlyDistance;
  const int flySteps = static_cast<int>(std::lround(FlyTime / qm::Time::fixedDeltaTime));
  for (int i = 0; i < flySteps; ++i) {
    box->SetPosition(qm::Vec2::MoveTowards(box->position(), away, FlySpeed));
    co_await qm::WaitForFixedUpdate();
    if (!box) co_return;
  }
  box->gameObject->SetActive(false);
}

qm::Routine TouchPin::DoSlideBack() {
  if (!box || !from) co_return;
  qm::Vec2 target = from->position();
  while (qm::Vec2::Distance(box->position(), target) > BackArrive) {
    box->SetPosition(qm::Vec2::MoveTowards(box->position(), target, BackSpeed));
    co_await qm::WaitForFixedUpdate();
    if (!box) co_return;
  }
  isJam = false;
  isMoving = false;
  if (pin) pin->canDetect = false;
  box->SetPosition(target);
}

qm::Routine TouchPin::DoShake() {
  if (!pinTransform) co_return;
  // The phase goes up by a tenth of a turn a step to two full turns: 20 steps, counted rather
  // than summed so that rounding cannot add a step.
  constexpr float pi = std::numbers::pi_v<float>;
  float r = 0;
  for (int i = 0; i < ShakeSteps; ++i) {
    pinTransform->localRotation = r;
    r = ShakeDegrees * std::sin(static_cast<float>(i) * pi / 5);
    co_await qm::WaitForFixedUpdate();
    if (!pinTransform) co_return;
  }
  pinTransform->localRotation = 0;
}

}  // namespace quill
