#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/EffectAbstract.h"

namespace quill {

// The pools of reusable effects that level pieces ask for by kind (0 burn, 1 a coin breaking,
// 2 a hero's death, 3 and 4 an explosion, 5 a rock striking, 7 to 10 a sprite breaking or
// burning, 11 a monster's death, 12 to 15 items), the two firework shows, and the sine every
// glowing thing pulses with.
//
// Each kind is a prefab (`prefabs`, a resource path per kind); its pool starts with four
// copies under the manager and grows whenever every copy is taken.
class EffectManager : public qm::Component {
 public:
  static inline EffectManager* Instance = nullptr;
  static constexpr int StartingCopies = 4;

  std::vector<std::string> prefabs;
  std::vector<qm::ObjectRef<qm::ParticleSystem>> fireworks, fireworks2;

  std::vector<std::vector<qm::ObjectRef<EffectAbstract>>> list;
  float a = 0;         // phase of the shared sine, radians
  float sinValue = 0;
  int fireWorks = 0;   // shows started so far
  int fireWorks2 = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // A free effect of that kind (null for a kind that has no prefab); start it with Active.
  EffectAbstract* Get(int type);
  // The win screen's show.
  void PlayFireWork();
  // The in-game win's show, with its bang.
  void PlayFireWork2();
  float GetSinValue() const { return sinValue; }

 private:
  EffectAbstract* AddCopy(int type);
  std::vector<qm::ObjectRef<qm::GameObject>> templates;
};

}  // namespace quill
