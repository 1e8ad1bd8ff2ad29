/*
 * Runs a countdown that can end in two ways, with isActive as the latch between them. Update
 * reaches zero and has the map Check, or OnPointerDown comes first and makes it Lose; whichever
 * happens clears isActive and so shuts out the other. LateUpdate goes on placing the text after
 * either ending.
 */
#include "game/objects/TouchBombHandler.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/LevelContext.h"
#include "game/flow/LevelMap.h"
#include "game/fx/EffectAbstract.h"
#include "game/fx/EffectManager.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(TouchBombHandler, timerText, clips, timer)

std::string TouchBombHandler::Format(float seconds) {
  // Negative time counts as zero, and the small addition keeps a product a hair under a whole
  // hundredth from losing one. For example, 3.456 gives 345 and so "3.45s".
  const int hundredths = static_cast<int>(std::floor(std::max(0.0f, seconds) * 100 + 1e-3f));
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02ds", hundredths / 100, hundredths % 100);
  return text;
}

void TouchBombHandler::Show(const std::string& text) {
  if (timerText) timerText->SetText(text);
}

void TouchBombHandler::Update() {
  if (!isActive) return;
  if (timer > 0) {
    timer -= qm::Time::deltaTime;
    // Tested again after the subtraction so that the frame that crosses zero also defuses: with
    // 0.01 left, a step of 0.016 goes straight on to the defused text.
    if (timer > 0) {
      Show(Format(timer));
      return;
    }
  }
  isActive = false;
  Show(DefusedText);
  if (LevelMap* map = LevelContext::SelectedMap()) map->Check();
}

// The countdown's canvas is the screen's: its text is moved to where the bomb is seen.
void TouchBombHandler::LateUpdate() {
  qm::Text* text = timerText.get();
  qm::Camera* camera = qm::Camera::main();
  if (!text || !camera) return;
  auto* rect = text->GetComponent<qm::RectTransform>();
  auto* canvas = text->gameObject->GetComponentInParent<qm::Canvas>();
  if (!rect || !canvas) return;
  const qm::Vec3 screen = camera->WorldToScreenPoint(transform->position() + qm::Vec3{0, LabelAbove, 0});
  // Both anchors share one fixed point, so the position set next doesn't depend on how the label
  // was anchored before.
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->anchoredPosition = canvas->ScreenToCanvas({screen.x, screen.y});
}

void TouchBombHandler::OnPointerDown(const qm::PointerEventData&) {
  if (!isActive) return;
  isActive = false;
  Show("");
  if (LevelMap* map = LevelContext::SelectedMap()) map->Lose();
  if (EffectManager* fx = EffectManager::Instance)
    for (int kind : {3, 4})
      if (EffectAbstract* e = fx->Get(kind)) e->Active(transform->position());
  if (!clips.empty() && SoundManager::Instance)
    SoundManager::Instance->PlaySFX(clips[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(clips.size())))], 0.7f);
  // The bomb is gone with its blast.
  if (gameObject->childCount() > 0) gameObject->GetChild(0)->SetActive(false);
}

}  // namespace quill
