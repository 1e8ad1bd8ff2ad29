/*
 * Takes a riddle from hidden buttons to the chosen outcome. Start sets the icons, may swap the two
 * sides and shrinks the buttons to nothing; ShowButton grows them and makes them active, and a tap
 * leads to HideButton and SelectChoice. Growing and shrinking share one coroutine handle, so
 * starting either stops the other. Update keeps a sine running that the buttons read for their
 * pulse.
 */
#include "game/modes/ChoiceManager.h"

#include <cmath>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/modes/ChoiceButton.h"
#include "game/services/AnalyticsManager.h"

namespace quill {
QM_FIELDS(ChoiceManager, mainScene, scenes, buttons, sceneNames, useNewManager, mainAnim, iconData, handTut)
QM_METHODS(ChoiceManager, ShowButton, HideButton, Prepare, Hide, SelectChoice)

namespace {
// The level number the player sees for the round being played (its map's level + 1).
int ShownRoundLevel() {
  GameController* gc = GameController::Instance;
  LevelManager* lm = gc ? gc->levelManager.get() : nullptr;
  LevelMap* root = lm ? lm->selectedLevelMap.get() : nullptr;
  // A mission's current round goes before the mission map itself: a round at level 4 gives 5. With
  // no map at all the result is 0.
  if (auto* normal = dynamic_cast<NormalLevelMap*>(root); normal && normal->currentMap)
    return normal->currentMap->level + 1;
  return root ? root->level + 1 : 0;
}
}  // namespace

// Drops folder and extension, then swaps the separators: "art/red_key.png" gives "red:key".
std::string ChoiceManager::IconName(const std::string& spritePath) {
  std::string name = std::filesystem::path(spritePath).stem().string();
  for (char& c : name)
    if (c == '_') c = ':';
  return name;
}

ChoiceButton* ChoiceManager::Button(size_t i) const {
  // An index past the end, an empty reference and an object without a ChoiceButton all give null,
  // so callers need one test.
  return i < buttons.size() && buttons[i] ? buttons[i]->GetComponent<ChoiceButton>() : nullptr;
}

void ChoiceManager::Start() {
  if (mainScene) mainAnim = mainScene->GetComponent<qm::ClipAnimator>();
  if (sceneNames.empty() && mainAnim) {
    // Clip 0 is the intro; clips 1 and 2 are the outcomes of answers 0 and 1.
    sceneNames = {mainAnim->ClipName(1), mainAnim->ClipName(2)};
  }
  if (mainScene) mainScene->SetActive(true);
  if (!useNewManager)
    for (auto& s : scenes)
      if (s) s->SetActive(false);
  SetIcon(true);
  // The right answer is not always on the same side; each button keeps its answer.
  if (buttons.size() >= 2 && buttons[0] && buttons[1] && qm::Random::value() > 0.5f) {
    qm::Transform* t0 = buttons[0]->transform;
    qm::Transform* t1 = buttons[1]->transform;
    std::swap(t0->localPosition, t1->localPosition);
  }
  SetButtonScale({0, 0, 1});
  if (handTut) handTut->SetActive(false);
}

void ChoiceManager::Update() {
  // Steps of π/30 make a full breath last 60 frames, whatever the frame rate.
  a += PulseStep;
  v = std::sin(a);
}

void ChoiceManager::SetButtonScale(qm::Vec3 s) {
  for (auto& b : buttons)
    if (b) b->transform->localScale = s;
}

void ChoiceManager::SetColliders(bool isEnabled) {
  for (auto& b : buttons)
    if (b)
      if (auto* c = b->GetComponent<qm::Collider2D>()) c->SetEnabled(isEnabled);
}

void ChoiceManager::ShowButton() {
  Prepare();
  // A shrink still running would otherwise keep writing its own scale and then hide the buttons
  // being shown.
  if (scaling) StopCoroutine(scaling);
  scaling = StartCoroutine(DoReveal());
}

qm::Routine ChoiceManager::DoReveal() {
  // Steps of 12 degrees give eight frames, with scales 0, 0.21, 0.41 and so on to 0.99; the exact
  // 1 is set after the loop.
  for (float t = 0; t < Pi / 2; t += RevealStep) {
    const float s = std::sin(t);
    SetButtonScale({s, s, 1});
    co_await qm::NextFrame();
  }
  SetButtonScale({1, 1, 1});
  // The colliders are rebuilt at the buttons' full size before a tap may reach them.
  SetColliders(false);
  co_await qm::NextFrame();
  SetColliders(true);
  // Buttons turn active after the growth, because an active button writes its pulse scale each
  // frame and would fight this coroutine over it.
  SetActiveButton(true);
  if (handTut) handTut->SetActive(true);
  scaling = {};
}

void ChoiceManager::HideButton() {
  if (scaling) StopCoroutine(scaling);
  scaling = StartCoroutine(DoHide());
}

qm::Routine ChoiceManager::DoHide() {
  for (float t = 0; t < Pi / 2; t += RevealStep) {
    const float s = 1 - std::sin(t);
    SetButtonScale({s, s, 1});
    co_await qm::NextFrame();
  }
  SetButtonScale({0, 0, 1});
  // Deactivating waits until the shrink is over, or the buttons would vanish at once.
  Hide();
  scaling = {};
}

void ChoiceManager::Prepare() {
  for (auto& b : buttons)
    if (b) b->SetActive(true);
}

void ChoiceManager::Hide() {
  for (auto& b : buttons)
    if (b) b->SetActive(false);
}

void ChoiceManager::SetActiveButton(bool isActive) {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (ChoiceButton* b = Button(i)) b->isActive = isActive;
}

void ChoiceManager::SetIcon(bool state) {
  const auto& list = state ? iconData.icons : iconData.disableIcons;
  // The shorter list sets the end, so a button without an icon in this list keeps its picture.
  for (size_t i = 0; i < buttons.size() && i < list.size(); ++i) {
    if (!buttons[i] || buttons[i]->childCount() < 2) continue;
    if (auto* sprite = buttons[i]->GetChild(1)->GetComponent<qm::SpriteRenderer>()) sprite->sprite = list[i];
  }
}

void ChoiceManager::SelectChoice(int choice) {
  // A negative choice becomes a huge index here, so it matches no clip and no scene, just like a
  // number past the end.
  const size_t c = static_cast<size_t>(choice);
  if (useNewManager) {
    if (mainAnim && c < sceneNames.size()) mainAnim->Play(sceneNames[c]);
  } else {
    if (mainScene) mainScene->SetActive(false);
    for (size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i]) scenes[i]->SetActive(i == c);
  }
  SetIcon(false);
  SetActiveButton(false);
  const size_t other = static_cast<size_t>(1 - choice);
  const std::string icon = other < iconData.icons.size() ? IconName(iconData.icons[other].Path()) : "";
  AnalyticsManager::Log("CHOICE_" + AnalyticsManager::GetLevel(ShownRoundLevel()) + "_" + icon);
  if (handTut) handTut->SetActive(false);
}

}  // namespace quill
