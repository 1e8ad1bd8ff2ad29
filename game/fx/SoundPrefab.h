#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/reflect/Assets.h"

namespace quill {

// The named sound effects, by their catalogue numbers (12 is a retired number).
enum class SFX {
  clickSFX, theme, popUpOpen, popUpClose, backhome, nextLevel, openGame, restart, endgame, endgamefail,
  firework, clap, unused12, win1, win2, lose1, lose2, pinBlock, lavaAppear, dragpin, menutheme, smoke,
  slice, drop, bodydropchest, switchpad, ice, trap
};
inline constexpr int SFXCount = 28;

// One entry of the catalogue: a clip under an SFX name.
struct Sound {
  qm::AssetRef<qm::AudioClip> clip;
  SFX name = SFX::clickSFX;
};

// The clip catalogue: a clip behind each SFX name, and the sets the game picks a random clip
// from (coins, broken coins, kills, wins, small wins, losses, water and lava).
class SoundPrefab : public qm::Component {
 public:
  using Clip = qm::AssetRef<qm::AudioClip>;
  std::vector<Sound> clips;
  std::vector<Clip> coinClips, coinDestroyClips, killClips, winClips, smallWinClips, loseClips, waterClips,
      lavaClips;

  // The clip of the last entry with that name; none (silence) when the name is not listed.
  Clip GetClip(SFX name) const;
  // That entry of killClips; none when out of range.
  Clip GetKillClip(int index) const;
  Clip GetCoinClip() const { return Pick(coinClips); }
  Clip GetCoinDestroyClip() const { return Pick(coinDestroyClips); }
  Clip GetWinClip() const { return Pick(winClips); }
  Clip GetSmallWinClip() const { return Pick(smallWinClips); }
  Clip GetLoseClip() const { return Pick(loseClips); }
  Clip GetWaterClips() const { return Pick(waterClips); }
  Clip GetLavaClip() const { return Pick(lavaClips); }

  // The name as the save files and logs spell it: "clickSFX", "theme", … ("12" for the retired one).
  static std::string Name(SFX sfx);

 private:
  static Clip Pick(const std::vector<Clip>& set);
};

}  // namespace quill
