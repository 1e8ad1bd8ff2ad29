#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace quill {

// A skeleton drawn on a screen: the heroes of the home, win and lose screens and the result
// titles. The skeleton's root sits on the element's pivot, `unitSize` canvas units to one
// skeleton unit. It animates in real time, so a screen shown over a paused game still moves.
class UISkeleton : public qm::Graphic {
 public:
  qm::AssetRef<qm::SkeletonData> skeletonData;
  std::string initialSkinName;
  std::string animationName;  // started when it first wakes
  bool loop = true;
  float unitSize = 100;
  float timeScale = 1;

  void Awake() override;
  void Update() override;
  void Populate(qm::UIDrawList& list, const qm::UINode& node, qm::Color multiply) override;

  // Null when the skeleton file did not load. Loaded on first use, so a screen can pick its
  // animation before its objects ever woke.
  qm::AnimationState* state();
  qm::Skeleton* skeleton();
  // Name of the animation on track 0 ("" when none).
  std::string AnimationName();
  // `first` once, then `then` looped; an empty `then` loops `first` itself.
  void Play(const std::string& first, const std::string& then = "");

 private:
  bool Load();
  void Pose();
  std::shared_ptr<qm::Sprite> SpriteFor(const std::string& image);

  std::unique_ptr<qm::Skeleton> skel;
  std::unique_ptr<qm::AnimationState> animState;
  std::unordered_map<std::string, std::shared_ptr<qm::Sprite>> sprites;
};

}  // namespace quill
