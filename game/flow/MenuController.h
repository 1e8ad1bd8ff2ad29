#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace quill {

class Home;

// Brings up the home screen between games.
class MenuController : public qm::Component {
 public:
  static inline MenuController* Instance = nullptr;
  qm::ObjectRef<Home> home;

  void Start() override;
  void OnDestroy() override;
  void SetUp();
};

}  // namespace quill
