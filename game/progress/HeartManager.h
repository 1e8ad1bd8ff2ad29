#pragma once
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "game/flow/Notification.h"

namespace quill {

// The player's lives and their refill clock. A spent life comes back every REFILL_TIME
// minutes, also while the game is closed: the elapsed wall time is applied at start and on
// every pause or resume. `span` is the time left to the next life, in seconds.
class HeartManager : public qm::Component {
 public:
  static inline HeartManager* Instance = nullptr;
  static inline int MAX_HEART = 5;
  static inline float REFILL_TIME = 20;  // minutes per life
  static inline Notification<int> onUpdate;
  static inline Notification<double> onUpdateTime;

  int currentHeart = 0;
  qm::DateTime lastTime;
  double span = 0;
  float timer = 1;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  int GetHeart() const { return currentHeart; }
  double GetTimeLeft() const { return span; }
  void UseHeart();
  void AddHeart(int amount);

  // Minutes and seconds of a span, each two digits ("07:05"); hours are not shown.
  static std::string FormatSpan(double seconds);

 private:
  void Recompute();
  double RefillSeconds() const { return static_cast<double>(REFILL_TIME) * 60.0; }
};

}  // namespace quill
