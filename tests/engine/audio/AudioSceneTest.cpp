/*
 * Loads a small menu from JSON, runs the engine and reads back from the recording backend what
 * would have been heard. Music starts by itself, while the button's ClickOnStart sends a one-shot
 * through the Sfx object's AudioSource. The test then follows both voices to their ends: the click
 * plays out, and the loop stops when its object is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Reflect.h"

using namespace qm;
using Kind = RecordingAudioBackend::Kind;

namespace {

// Plays a one-shot through another object's source when it starts, as a button would.
class ClickOnStart : public Component {
 public:
  // The scene gives this as the object name "Sfx". Start uses it unchecked, so the reference has
  // to be resolved by then.
  ObjectRef<AudioSource> speaker;
  AssetRef<AudioClip> sound;
  float volume = 1;
  void Start() override { speaker->PlayOneShot(sound, volume); }
};
QM_FIELDS(ClickOnStart, speaker, sound, volume)

const char* kScene = R"({
  "name": "Menu",
  "children": [
    {"name": "Music", "components": [
      {"type": "AudioSource", "clip": "audio/recipes/menu_theme.json", "loop": true, "volume": 0.25}]},
    {"name": "Sfx", "components": [{"type": "AudioSource", "playOnAwake": false}]},
    {"name": "Play Button", "components": [
      {"type": "ClickOnStart", "speaker": "Sfx", "sound": "audio/recipes/button_click.json", "volume": 0.8}]}
  ]
})";

TEST(AudioSceneTest, TheRecorderHearsWhatASceneFilePlays) {
  Engine engine;
  std::vector<std::string> errors;
  GameObject* root = Prefab::LoadJson(Json::parse(kScene), "menu.json", nullptr, errors);
  ASSERT_TRUE(root) << (errors.empty() ? "" : errors[0]);
  engine.RunFrames(1);

  RecordingAudioBackend& rec = *engine.GetSystem<AudioSystem>().recorder();
  auto plays = rec.Plays();
  // The order matters below: the music is recorded before the button's Start plays the click.
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].clip, "menu_theme");
  EXPECT_EQ(plays[0].source, "Music");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
  EXPECT_EQ(plays[1].clip, "button_click");
  EXPECT_EQ(plays[1].source, "Sfx");
  EXPECT_TRUE(plays[1].oneShot);
  // The Sfx source sets no volume, so the 0.8 of the one-shot comes through unscaled.
  EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);

  // The click is over after its length; the theme loops on until its object goes.
  auto sfx = root->transform->Find("Sfx")->gameObject->GetComponent<AudioSource>();
  auto music = root->transform->Find("Music")->gameObject->GetComponent<AudioSource>();
  engine.RunSeconds(0.2f);
  EXPECT_FALSE(sfx->isPlaying());
  // The looping theme adds no event as it wraps, so the click's End is still the newest.
  ASSERT_EQ(rec.events().back().kind, Kind::End);
  EXPECT_EQ(rec.events().back().clip, "button_click");
  EXPECT_TRUE(music->isPlaying());

  Destroy(root);
  // The destruction is checked only after another frame has run.
  engine.RunFrames(1);
  EXPECT_EQ(rec.events().back().kind, Kind::Stop);
  EXPECT_EQ(rec.events().back().clip, "menu_theme");
  EXPECT_EQ(rec.ActiveVoices(), 0);
}

}  // namespace
