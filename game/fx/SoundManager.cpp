/*
 * Routes the game's sound requests to the effects, music, lava and ambience channels. An effect
 * request is logged, checked for a sound, then played at once or through a coroutine that reads
 * the switch again after its wait. A music request starts an idle channel directly, while a busy
 * one goes through ChangeMusic, whose fades run one at a time behind isChanging. Awake has to run
 * first, since it sets Instance and binds the channels.
 */
#include "game/fx/SoundManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/store/KeyValueStore.h"

namespace quill {

QM_FIELDS(SoundManager, soundPrefab)

namespace {
// Delayed effects land on a beat the player already hears, so they are pushed a little over it.
constexpr float DelayedBoost = 0.15f;

// A reference can be set and still yield no asset, so both are asked.
bool HasSound(const SoundManager::Clip& clip) { return clip && clip.get() != nullptr; }

// Clips are compared by name, so two assets sharing a name count as one track. If either is
// missing the answer is false.
bool SameClip(const qm::AudioSource& channel, const SoundManager::Clip& clip) {
  auto current = channel.CurrentClip();
  auto next = clip.get();
  return current && next && current->name == next->name;
}
}  // namespace

// A later manager returns before binding anything, so Instance stays with the first. With fewer
// than four children the remaining channels stay unbound, which is why their users check for null.
void SoundManager::Awake() {
  if (Instance) return;
  Instance = this;
  qm::ObjectRef<qm::AudioSource>* channels[] = {&sfxPlayer, &musicPlayer, &lavaSource, &ambiencePlayer};
  for (int i = 0; i < 4 && i < gameObject->childCount(); ++i)
    *channels[i] = gameObject->GetChild(i)->GetComponent<qm::AudioSource>();
}

void SoundManager::OnDisable() {
  // Routines end with the object; a change cut short must not hold back every later one.
  isChanging = false;
}

void SoundManager::OnDestroy() {
  // Destroying a duplicate must not take away the first manager.
  if (Instance == this) Instance = nullptr;
}

// A key that was never stored counts as on.
bool SoundManager::IsSFXEnabled() { return qm::KeyValueStore::Default().GetInt("SoundOn", 1) == 1; }
bool SoundManager::IsMusicOn() { return qm::KeyValueStore::Default().GetInt("MusicOn", 1) == 1; }

void SoundManager::SetSFXEnabled(bool on) {
  qm::KeyValueStore::Default().SetInt("SoundOn", on ? 1 : 0);
  // Switching on only stores the setting; it restarts neither lava nor ambience.
  if (on) return;
  StopSFX();
  StopAmbience();
}

SoundManager::Clip SoundManager::Catalogue(SFX name) const { return soundPrefab ? soundPrefab->GetClip(name) : Clip(); }

void SoundManager::PlaySFX(SFX name, float volume, float delay) {
  if (!IsSFXEnabled()) return;
  // Logged before the lookup, so a name without a sound still shows up in effects.
  effects.push_back({SoundPrefab::Name(name), volume});
  const Clip clip = Catalogue(name);
  if (!HasSound(clip)) return;
  if (delay == 0) PlayNow(clip, volume);
  else StartCoroutine(DoPlayDelayed(clip, volume, delay));
}

void SoundManager::PlaySFX(const Clip& clip, float volume, float delay) {
  // An empty reference is not logged, unlike one whose asset is missing.
  if (!clip || !IsSFXEnabled()) return;
  effects.push_back({clip.Path(), volume});
  if (!HasSound(clip)) return;
  if (delay == 0) PlayNow(clip, volume);
  else StartCoroutine(DoPlayDelayed(clip, volume, delay));
}

void SoundManager::PlayNow(const Clip& clip, float volume) {
  if (sfxPlayer && sfxPlayer->isActiveAndEnabled()) sfxPlayer->PlayOneShot(clip, volume);
}

// The clip is taken by value because the caller's reference may be gone when the wait ends. A
// request at 0.5 plays at 0.65.
qm::Routine SoundManager::DoPlayDelayed(Clip clip, float volume, float delay) {
  co_await qm::WaitForSeconds(delay);
  // Effects switched off in the meantime stay silent.
  if (IsSFXEnabled()) PlayNow(clip, volume + DelayedBoost);
}

// Delayed effects still waiting are not cancelled here; DoPlayDelayed drops them only if effects
// are off when their wait ends.
void SoundManager::StopSFX() {
  if (sfxPlayer && sfxPlayer->isPlaying()) sfxPlayer->Stop();
  StopLava();
}

void SoundManager::PlayLavaSource() {
  if (!IsSFXEnabled() || !lavaSource || lavaSource->isPlaying()) return;
  if (lavaSource->isActiveAndEnabled()) lavaSource->Play();
}

void SoundManager::StopLava() {
  if (lavaSource && lavaSource->isPlaying()) lavaSource->Stop();
}

void SoundManager::PlayAmbience(const Clip& clip, float volume) {
  if (!clip || !IsSFXEnabled()) return;
  // Recorded even when no channel or asset can play it.
  ambience = clip.Path();
  ambienceVolume = volume;
  if (!ambiencePlayer || !HasSound(clip) || SameClip(*ambiencePlayer, clip)) return;
  ambiencePlayer->volume = volume;
  ambiencePlayer->clip = clip;
  if (ambiencePlayer->isActiveAndEnabled()) ambiencePlayer->Play();
}

void SoundManager::StopAmbience() {
  if (ambiencePlayer && ambiencePlayer->isPlaying()) ambiencePlayer->Stop();
}

void SoundManager::StopFadeAmbience() {
  StopAllCoroutines();
  // StopAllCoroutines may kill DoChangeMusic halfway, and a flag left true would make the next
  // change wait forever.
  isChanging = false;
  StartCoroutine(DoFadeAmbience());
}

qm::Routine SoundManager::DoFadeAmbience() {
  while (ambiencePlayer) {
    // The volume falls by 1 per real second, so a loop at 0.4 is silent after 0.4 s.
    ambiencePlayer->volume -= qm::Time::unscaledDeltaTime;
    if (ambiencePlayer->volume <= 0) {
      ambiencePlayer->Stop();
      break;
    }
    co_await qm::NextFrame();
  }
}

void SoundManager::PlayMusic(SFX name, float volume) {
  music = SoundPrefab::Name(name);
  musicVolume = volume;
  if (!musicPlayer) return;
  // The Clip overload refuses a playing channel, so only an idle one may take this path.
  if (!musicPlayer->isPlaying()) {
    PlayMusic(Catalogue(name), volume);
    return;
  }
  musicPlayer->UnPause();
  ChangeMusic(name, volume);
}

void SoundManager::PlayMusic(const Clip& clip, float volume) {
  if (!musicPlayer || !HasSound(clip) || musicPlayer->isPlaying()) return;
  musicPlayer->clip = clip;
  musicPlayer->volume = volume;
  if (!musicPlayer->isActiveAndEnabled()) return;
  musicPlayer->Play();
  // Playing and then pausing leaves the channel paused on this track, the state that ContinueMusic
  // resumes.
  if (!IsMusicOn()) musicPlayer->Pause();
}

void SoundManager::ChangeMusic(SFX name, float volume, bool noFade, bool useTime) {
  if (!IsMusicOn() || !musicPlayer || !musicPlayer->isActiveAndEnabled()) return;
  const Clip clip = Catalogue(name);
  if (!HasSound(clip)) return;
  if (SameClip(*musicPlayer, clip)) {
    musicPlayer->volume = volume;
    if (!musicPlayer->isPlaying()) musicPlayer->Play();
    return;
  }
  if (!noFade) {
    StartCoroutine(DoChangeMusic(clip, volume));
    return;
  }
  float at = 0;
  if (useTime) {
    // Going from 75 s into a 60 s clip continues at 15 s. A length of 0 is kept away from fmod,
    // which would return NaN.
    const float length = clip.get()->length();
    at = length > 0 ? std::fmod(musicPlayer->time(), length) : 0;
  }
  musicPlayer->Stop();
  musicPlayer->clip = clip;
  musicPlayer->volume = volume;
  musicPlayer->SetTime(at);
  musicPlayer->Play();
}

// Nothing suspends between seeing isChanging false and setting it, so one waiting change gets
// through at a time.
qm::Routine SoundManager::DoChangeMusic(Clip clip, float volume) {
  while (isChanging) co_await qm::NextFrame();
  isChanging = true;
  // Fades go by real time: a pause panel stops the game, not the music.
  const float start = musicPlayer ? musicPlayer->volume : 0;
  while (musicPlayer && musicPlayer->volume > 0) {
    // The step comes from the starting volume, so the fade takes about half a second from any
    // level: 0.8 drops by 1.6 a second.
    musicPlayer->volume -= 2 * start * qm::Time::unscaledDeltaTime;
    co_await qm::NextFrame();
  }
  if (musicPlayer) {
    musicPlayer->volume = 0;
    musicPlayer->clip = clip;
    musicPlayer->Play();
  }
  while (musicPlayer && musicPlayer->volume < volume) {
    musicPlayer->volume += 2 * volume * qm::Time::unscaledDeltaTime;
    co_await qm::NextFrame();
  }
  // The last step can overshoot, so the exact target is set here.
  if (musicPlayer) musicPlayer->volume = volume;
  isChanging = false;
}

bool SoundManager::IsMusicPlaying() const { return musicPlayer && musicPlayer->isPlaying(); }

void SoundManager::StopMusic() {
  if (IsMusicPlaying()) musicPlayer->volume = 0.1f;
}

void SoundManager::PauseMusic() {
  if (IsMusicPlaying()) musicPlayer->Pause();
}

void SoundManager::ContinueMusic() {
  if (!musicPlayer) return;
  if (musicPlayer->isPlaying()) musicPlayer->volume = 0.5f;
  else if (musicPlayer->isPaused()) musicPlayer->UnPause();
}

float SoundManager::ChangeVolumn(float volume) {
  if (!musicPlayer) return 0;
  const float before = musicPlayer->volume;
  musicPlayer->volume = volume;
  return before;
}

// The index relies on Range leaving out its upper bound, since own.size() would be past the end.
std::string SoundManager::PickPath(const std::vector<std::string>& own, const Clip& fromCatalogue) {
  if (own.empty()) return fromCatalogue.Path();
  return own[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(own.size())))];
}

std::string SoundManager::GetWinClip() const {
  // The catalogue is drawn from only when the scene has no set of its own.
  return PickPath(winClips, soundPrefab && winClips.empty() ? soundPrefab->GetWinClip() : Clip());
}
std::string SoundManager::GetLoseClip() const {
  return PickPath(loseClips, soundPrefab && loseClips.empty() ? soundPrefab->GetLoseClip() : Clip());
}
std::string SoundManager::GetCoinDestroyClip() const {
  return PickPath(coinDestroyClips,
                  soundPrefab && coinDestroyClips.empty() ? soundPrefab->GetCoinDestroyClip() : Clip());
}

}  // namespace quill
