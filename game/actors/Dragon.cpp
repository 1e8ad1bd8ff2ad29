/*
 * Runs the dragon's cycle on two timers: waitTimer fills during the pause, then timer fills during
 * the blast, and both return to zero. With a pause of 1 and a blast of 3 seconds, a cycle takes
 * about 4. Start must have found the particles, skeleton and audio source, though each may be
 * missing.
 */
#include "game/actors/Dragon.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/SoundManager.h"

namespace quill {
QM_FIELDS(Dragon, fireTime, waitTime, stopAni, fireAni, idleAni, startFireAni, flameStart, flameLoop, flameOff)

void Dragon::Start() {
  firePS = GetComponentInChildren<qm::ParticleSystem>();
  ani = GetComponentInChildren<qm::SkeletonAnimation>();
  audio = GetComponentInChildren<qm::AudioSource>();
}

bool Dragon::IsHeard() const { return SoundManager::IsSFXEnabled() && fireTime < SilentFrom && audio; }

void Dragon::Update() {
  if (waitTimer < waitTime) {
    waitTimer += qm::Time::deltaTime;
    return;
  }
  // Zero marks the start of a blast, so the flames, animation and sound are started here.
  if (timer == 0) {
    if (ani && ani->state()) {
      ani->state()->SetAnimation(0, startFireAni, false);
      ani->state()->AddAnimation(0, fireAni, true, 0);
    }
    if (firePS) firePS->Play();
    if (IsHeard()) {
      audio->PlayOneShot(flameStart, 1);
      StartCoroutine(DoFlameLoop());
    }
  }
  if (timer < fireTime) {
    timer += qm::Time::deltaTime;
    return;
  }
  if (IsHeard()) {
    // Ends the looping flame before the closing sound is played.
    audio->Stop();
    audio->PlayOneShot(flameOff, 1);
  }
  if (firePS) firePS->Stop();
  if (ani && ani->state()) {
    ani->state()->SetAnimation(0, stopAni, false);
    ani->state()->AddAnimation(0, idleAni, true, 0);
  }
  // Starts the next pause, and tells a waiting DoFlameLoop that its blast is over.
  timer = 0;
  waitTimer = 0;
}

qm::Routine Dragon::DoFlameLoop() {
  co_await qm::WaitForSeconds(LoopAfter);
  // The blast may be over by now, or the sound switched off.
  if (!IsHeard() || timer == 0) co_return;
  audio->clip = flameLoop;
  audio->loop = true;
  audio->Play();
}

}  // namespace quill
