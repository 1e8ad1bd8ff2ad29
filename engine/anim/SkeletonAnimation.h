#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Renderer.h"

namespace qm {

struct Sprite;

// A skeleton on a game object: poses it from its animation state every frame and draws its
// attachments in slot order. All of a character's animations play through `state`.
class SkeletonAnimation : public Renderer {
 public:
  AssetRef<SkeletonData> skeletonData;
  std::string initialSkinName;
  std::string animationName;  // played looping (or not, per `loop`) when it wakes
  bool loop = true;
  // Queued after animationName when it wakes, each looping, each starting when the one
  // before it ends.
  std::vector<std::string> queuedAnimations;
  float timeScale = 1;
  Color color;

  void Awake() override;
  void Update() override;
  bool GetBounds(WorldBounds& out) const override;
  void Draw(RenderContext& ctx) override;

  // Valid after Awake when the skeleton file loaded.
  Skeleton* skeleton() { return skel.get(); }
  AnimationState* state() { return animState.get(); }
  // Name of the animation on track 0 ("" when none).
  std::string AnimationName() const;
  bool HasAnimation(const std::string& name) const;
  // Poses the skeleton for the current state now rather than at the next Update.
  void Refresh();

 private:
  template <class F> void ForEachAttachment(F&& f) const;
  std::shared_ptr<Sprite> SpriteFor(const std::string& image) const;

  std::unique_ptr<Skeleton> skel;
  std::unique_ptr<AnimationState> animState;
  mutable std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
};

}  // namespace qm
