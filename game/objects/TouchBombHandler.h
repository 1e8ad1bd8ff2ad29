#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"

namespace qm {
class Text;
}

namespace quill {

// A ticking bomb with a five-second countdown over it. A finger on it blows it up and loses the
// level; left alone until the countdown ends, it is defused, which counts towards the win as a
// beaten monster does.
class TouchBombHandler : public qm::Component {
 public:
  qm::ObjectRef<qm::Text> timerText;  // rides over the bomb on its own small canvas
  std::vector<qm::AssetRef<qm::AudioClip>> clips;
  bool isActive = true;
  float timer = 5;

  static constexpr const char* DefusedText = "BOMB DEFUSED!";
  static constexpr float LabelAbove = 0.55f;  // world units from the bomb to its countdown

  // The countdown as shown: the time cut to hundredths, always with two decimals ("4.00s").
  static std::string Format(float seconds);

  void Update() override;
  void LateUpdate() override;
  void OnPointerDown(const qm::PointerEventData& e) override;

 private:
  void Show(const std::string& text);
};

}  // namespace quill
