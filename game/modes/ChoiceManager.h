#pragma once
#include <string>
#include <vector>

#include "engine/anim/ClipAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/modes/ChoiceIcon.h"

namespace quill {

class ChoiceButton;

// The riddle of a choice round: its scene, whose animator holds the intro and one outcome clip
// per answer, and the two answer buttons. The intro asks for the buttons (a ShowButton event);
// they grow in, breathe while the player may answer, and shrink away once one is tapped, while
// the scene plays that answer's outcome.
class ChoiceManager : public qm::Component {
 public:
  static constexpr float Pi = 3.14159265f;
  static constexpr float RevealStep = Pi / 15;  // per frame while the buttons grow or shrink
  static constexpr float PulseStep = 0.10471976f;  // π/30 per frame

  qm::ObjectRef<qm::GameObject> mainScene;
  std::vector<qm::ObjectRef<qm::GameObject>> scenes;  // outcome scenes, when not useNewManager
  std::vector<qm::ObjectRef<qm::GameObject>> buttons;
  std::vector<std::string> sceneNames;  // outcome clip per button id
  bool useNewManager = true;
  qm::ObjectRef<qm::ClipAnimator> mainAnim;
  ChoiceIcon iconData;
  qm::ObjectRef<qm::GameObject> handTut;
  float a = 0;
  float v = 0;

  void Start() override;
  void Update() override;

  void ShowButton();
  void HideButton();
  void Prepare();
  void Hide();
  void SetActiveButton(bool isActive);
  void SetIcon(bool state);
  void SelectChoice(int choice);
  float GetSin() const { return v; }

  // The name an icon goes by in the analytics: its picture's file name, "_" written as ":".
  static std::string IconName(const std::string& spritePath);

 private:
  ChoiceButton* Button(size_t i) const;
  void SetButtonScale(qm::Vec3 scale);
  void SetColliders(bool isEnabled);
  qm::Routine DoReveal();
  qm::Routine DoHide();
  qm::Coroutine scaling;
};

}  // namespace quill
