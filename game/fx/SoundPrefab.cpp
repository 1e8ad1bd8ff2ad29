/*
 * Finds clips by SFX name or index, draws random ones from a set, and spells SFX values as text.
 */
#include "game/fx/SoundPrefab.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

namespace quill {

QM_ENUM(SFX, clickSFX, theme, popUpOpen, popUpClose, backhome, nextLevel, openGame, restart, endgame, endgamefail,
        firework, clap, unused12, win1, win2, lose1, lose2, pinBlock, lavaAppear, dragpin, menutheme, smoke, slice, drop,
        bodydropchest, switchpad, ice, trap)
QM_STRUCT(Sound, clip, name)
QM_FIELDS(SoundPrefab, clips, coinClips, coinDestroyClips, killClips, winClips, smallWinClips, loseClips, waterClips,
          lavaClips)

std::string SoundPrefab::Name(SFX sfx) {
  // The SFX value is the index here, so a new name needs the same place in the enum, QM_ENUM and
  // this table, and SFXCount must grow with them.
  static const std::array<const char*, SFXCount> names = {
      "clickSFX", "theme", "popUpOpen", "popUpClose", "backhome", "nextLevel", "openGame", "restart", "endgame",
      "endgamefail", "firework", "clap", "12", "win1", "win2", "lose1", "lose2", "pinBlock", "lavaAppear",
      "dragpin", "menutheme", "smoke", "slice", "drop", "bodydropchest", "switchpad", "ice", "trap"};
  const auto i = static_cast<size_t>(sfx);
  // A value outside the table comes out as its number, so 30 gives "30".
  return i < names.size() ? names[i] : std::to_string(i);
}

SoundPrefab::Clip SoundPrefab::GetClip(SFX name) const {
  Clip found;
  for (const Sound& s : clips)
    if (s.name == name) found = s.clip;
  return found;
}

SoundPrefab::Clip SoundPrefab::GetKillClip(int index) const {
  if (index < 0 || index >= static_cast<int>(killClips.size())) return {};
  return killClips[static_cast<size_t>(index)];
}

SoundPrefab::Clip SoundPrefab::Pick(const std::vector<Clip>& set) {
  // An empty set has no index to draw, so it gives an empty clip.
  if (set.empty()) return {};
  return set[static_cast<size_t>(qm::Random::Range(0, static_cast<int>(set.size())))];
}

}  // namespace quill
