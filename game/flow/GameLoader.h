#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace qm {
class Image;
class SceneLoadOperation;
class SkeletonAnimation;
class Text;
}  // namespace qm

namespace quill {

// The loading scene: the logo plays, the label cycles its dots and the bar follows the game
// scene's loading, which is held back until the bar has been full for a moment.
class GameLoader : public qm::Component {
 public:
  qm::ObjectRef<qm::Text> text;
  qm::ObjectRef<qm::Image> loadingBar;
  qm::ObjectRef<qm::SkeletonAnimation> anim;
  std::string sceneToLoad = "scenes/game.json";
  std::string loadingKey = "/Common/Loading";

  void Start() override;

  // The load in flight (null before it starts).
  const qm::SceneLoadOperation* operation() const { return loading.get(); }

 private:
  qm::Routine DoLabel();
  qm::Routine DoLoad();

  std::shared_ptr<qm::SceneLoadOperation> loading;
};

}  // namespace quill
