#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/fx/SoundManager.h"
#include "tests/game/fx/FxTestSupport.h"

namespace quill {
namespace {

// The listening check in numbers: every name and set of the shipped catalogue has a sound that
// is long enough to hear, short enough for what it is, loud enough next to the others and
// never clipped; the themes are loops.
TEST(SoundCatalogue, EveryNameAndSetHasACleanSoundOfItsKind) {
  test::FxWorld w;
  qm::GameObject* root = w.Load("prefabs/fx/sound_manager.json");
  auto* catalogue = root->GetComponent<SoundManager>()->soundPrefab.get();
  ASSERT_TRUE(catalogue);

  auto check = [](const SoundPrefab::Clip& ref, const std::string& what, float longest, float shortest = 0.03f) {
    SCOPED_TRACE(what + " = " + ref.Path());
    auto clip = ref.get();
    ASSERT_TRUE(clip) << "no sound";
    EXPECT_GT(clip->length(), shortest);
    EXPECT_LT(clip->length(), longest);
    int peak = 0;
    for (int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32767) << "clipped";
    const float db = 20 * std::log10(static_cast<float>(peak) / 32767.0f);
    EXPECT_GT(db, -12.0f) << "too quiet";
    EXPECT_LT(db, -0.5f) << "no headroom";
  };
  for (int i = 0; i < SFXCount; ++i) {
    const auto name = static_cast<SFX>(i);
    if (name == SFX::unused12) continue;
    const bool isTheme = name == SFX::theme || name == SFX::menutheme;
    // A theme loops under a whole mission: a minute at least, so that it does not grate.
    if (isTheme)
      check(catalogue->GetClip(name), SoundPrefab::Name(name), 120.0f, 60.0f);
    else
      check(catalogue->GetClip(name), SoundPrefab::Name(name), 4.5f);
  }
  const std::vector<std::pair<const char*, const std::vector<SoundPrefab::Clip>*>> sets = {
      {"coinClips", &catalogue->coinClips},       {"coinDestroyClips", &catalogue->coinDestroyClips},
      {"killClips", &catalogue->killClips},       {"winClips", &catalogue->winClips},
      {"smallWinClips", &catalogue->smallWinClips}, {"loseClips", &catalogue->loseClips},
      {"waterClips", &catalogue->waterClips},     {"lavaClips", &catalogue->lavaClips}};
  for (auto& [name, set] : sets) {
    EXPECT_FALSE(set->empty()) << name;
    for (const auto& clip : *set) check(clip, name, 4.5f);
  }
  EXPECT_GT(catalogue->GetClip(SFX::theme).get()->length(), 10.0f) << "the level theme is a loop of several bars";
  EXPECT_TRUE(root->GetComponent<SoundManager>()->musicPlayer->loop);
  EXPECT_TRUE(root->GetComponent<SoundManager>()->lavaSource->loop);
  EXPECT_EQ(root->GetComponent<SoundManager>()->lavaSource->CurrentClip()->name, "lava_hiss");
}

}  // namespace
}  // namespace quill
