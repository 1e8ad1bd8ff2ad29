#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace quill {

// On an object a riddle's losing outcome shows: the level is lost a second after it appears.
class TestSceneWrong : public qm::Component {
 public:
  void Start() override;

 private:
  qm::Routine DoLose();
};

}  // namespace quill
