#include "game/progress/HeartManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/flow/Controller.h"
#include "game/flow/GameController.h"
#include "game/flow/GameMode.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/progress/PrefInfo.h"
#include "game/services/AnalyticsManager.h"

namespace quill {
QM_TYPE(HeartManager)

void HeartManager::Start() {
  Instance = this;
  Recompute();
}

void HeartManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void HeartManager::OnApplicationPause(bool) { Recompute(); }

void HeartManager::Recompute() {
  const qm::DateTime now = qm::Clock::Now();
  lastTime = PrefInfo::GetLastDieTime();
  // A clock ahead of now means the device's time was set back. Counting from it would hold
  // lives back for as long as the time was moved, so the clock restarts from now instead.
  if (lastTime > now) {
    qm::Log::Warn("HeartManager: the lives clock " + lastTime.ToIsoString() + " is ahead of now; restarting it");
    lastTime = now;
    if (PrefInfo::HasLastDieTime()) PrefInfo::SetLastDieTime(now);
  }
  span = now.SecondsSince(lastTime);
  const int64_t n = static_cast<int64_t>(span / RefillSeconds());
  currentHeart = static_cast<int>(std::min<int64_t>(PrefInfo::GetHeart() + n, MAX_HEART));
  if (n > 0) {
    PrefInfo::SetHeart(currentHeart);
    PrefInfo::SetLastDieTime(lastTime.AddSeconds(static_cast<double>(n) * RefillSeconds()));
  }
  if (currentHeart < MAX_HEART)
    span = lastTime.AddSeconds(static_cast<double>(n + 1) * RefillSeconds()).SecondsSince(now);
}

void HeartManager::Update() {
  if (currentHeart >= MAX_HEART) return;
  timer -= qm::Time::deltaTime;
  if (timer > 0) return;
  // The remainder carries over so that ticks stay one second of game time apart; restarting at
  // a full second after each tick would add a frame per second and bring lives back late.
  const float carry = timer;
  span -= 1.0;
  if (span <= 0) AddHeart(1);
  onUpdateTime.Invoke(span);
  timer = 1 + carry;
}

void HeartManager::UseHeart() {
  if (currentHeart <= 0) return;
  if (currentHeart >= MAX_HEART) {
    PrefInfo::SetLastDieTime(qm::Clock::Now());
    span = RefillSeconds();
    timer = 0;
  }
  currentHeart -= 1;
  PrefInfo::SetHeart(currentHeart);
  onUpdate.Invoke(currentHeart);
  onUpdateTime.Invoke(span);

  GameController* gc = GameController::Instance;
  if (!gc || !AnalyticsManager::Instance) return;
  int shown = gc->currentLevel;
  if (gc->currentMode == 0 && gc->levelManager)
    if (auto* normal = dynamic_cast<NormalLevelMap*>(gc->levelManager->selectedLevelMap.get()))
      if (normal->currentMap) shown = normal->currentMap->level + 1;
  AnalyticsManager::Instance->LogEvent("LOSEHEART_LEVEL_" + GameModeName(gc->currentMode) + "_" +
                                       AnalyticsManager::GetLevel(shown));
}

void HeartManager::AddHeart(int amount) {
  currentHeart = std::min(currentHeart + amount, MAX_HEART);
  PrefInfo::SetHeart(currentHeart);
  if (currentHeart < MAX_HEART) {
    if (span <= 0) {
      PrefInfo::SetLastDieTime(qm::Clock::Now());
      span = RefillSeconds();
    }
    timer = 0;
  } else {
    PrefInfo::DeleteLastDieTime();
  }
  onUpdate.Invoke(currentHeart);
  onUpdateTime.Invoke(span);
}

std::string HeartManager::FormatSpan(double seconds) {
  const int64_t whole = static_cast<int64_t>(seconds);
  const int minutes = static_cast<int>(whole / 60 % 60);
  const int secs = static_cast<int>(whole % 60);
  auto two = [](int v) { return (v < 10 && v >= 0 ? "0" : "") + std::to_string(v); };
  return two(minutes) + ":" + two(secs);
}

}  // namespace quill
