/*
 * Moves all child transforms together between local height 0 and Sunk. OnActive picks Clear or
 * Deactive by isRetracted, which flips when the move is ordered, not when it ends, so a switch hit
 * midway raises the spikes at once.
 */
#include "game/objects/SpikeTrap2.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(SpikeTrap2)

void SpikeTrap2::Start() { TakeSpikes(); }

void SpikeTrap2::TakeSpikes() {
  spikes.clear();
  for (int i = 0; i < transform->childCount(); ++i) spikes.push_back(transform->GetChild(i));
}

void SpikeTrap2::Deactive() {
  if (spikes.empty()) TakeSpikes();
  if (SoundManager::Instance) SoundManager::Instance->PlaySFX(SFX::trap, 0.8f);
  isRetracted = true;
  StopCoroutine(sinking);
  sinking = StartCoroutine(DoSink());
}

void SpikeTrap2::Clear() {
  if (spikes.empty()) TakeSpikes();
  // A sink still running would pull the raised spikes down again.
  StopCoroutine(sinking);
  isRetracted = false;
  for (qm::Transform* s : spikes) s->localPosition = {0, 0, 0};
}

void SpikeTrap2::OnActive() {
  if (isRetracted)
    Clear();
  else
    Deactive();
}

qm::Routine SpikeTrap2::DoSink() {
  const qm::Vec3 target{0, Sunk, 0};
  // The first spike stands for the whole row; from 0 it needs 13 frames to come within Close of
  // Sunk.
  while (!spikes.empty() && spikes.front()->localPosition.y > Sunk + Close) {
    for (qm::Transform* s : spikes) s->localPosition = s->localPosition + (target - s->localPosition) * Ease;
    co_await qm::NextFrame();
  }
}

}  // namespace quill
