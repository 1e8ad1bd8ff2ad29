/*
 * Checks how WAV bytes and asset paths become an AudioClip. Wav() assembles a file in memory,
 * FromWav decodes it, and the tests compare the channels, rate and 16-bit samples, or the error
 * text when no clip comes back. The last two tests go through paths instead: a recipe's JSON path
 * has to lead to the WAV built from it, so the sounds must be built before that test runs.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/reflect/Assets.h"

using namespace qm;

namespace {

// Numbers go in low byte first, as WAV wants. A claimedDataBytes of 0 means the header states the
// true size of data; another value makes the header disagree with the bytes that follow.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                         uint32_t claimedDataBytes = 0) {
  std::vector<uint8_t> b;
  // Reserved up front: g++ 12 at -O2 warns falsely about the first insert into an empty vector.
  b.reserve(64 + data.size());
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size stays 0 in each file built here, so a reader that trusted it would find no
  // chunks.
  put(0, 4);
  tag("WAVE");
  tag("LIST");  // a chunk the reader must step over
  put(3, 4);
  for (uint8_t v : {1, 2, 3, 0}) b.push_back(v);  // odd size, padded
  tag("fmt ");
  put(16, 4);
  put(static_cast<uint32_t>(format), 2);
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate * channels * bits / 8), 4);
  put(static_cast<uint32_t>(channels * bits / 8), 2);
  put(static_cast<uint32_t>(bits), 2);
  tag("data");
  put(claimedDataBytes ? claimedDataBytes : static_cast<uint32_t>(data.size()), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(AudioClipTest, ReadsThePcmFormatsItClaims) {
  float half = 0.5f, minusOne = -1.0f;
  std::vector<uint8_t> floats(8);
  std::memcpy(floats.data(), &half, 4);
  std::memcpy(floats.data() + 4, &minusOne, 4);
  struct Case {
    const char* label;
    std::vector<uint8_t> file;
    int channels, rate;
    std::vector<int16_t> samples;
  };
  // Samples come out as signed 16-bit whatever the input. Bytes 0x00 0x40 make 0x4000, 16384. An
  // 8-bit sample is unsigned around 128, so 255 gives 127 * 256 and 0 gives -32768. Floats scale
  // by 32767 and truncate: 0.5 gives 16383. The short file holds five bytes, so two whole samples
  // are kept and the odd byte is dropped.
  const Case cases[] = {
      {"16-bit mono", Wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 1, 22050, {16384, -16384}},
      {"8-bit stereo", Wav(1, 2, 8000, 8, {128, 255, 0, 128}), 2, 8000, {0, 127 << 8, -32768, 0}},
      {"32-bit float", Wav(3, 1, 44100, 32, floats), 1, 44100, {16383, -32767}},
      {"data shorter than its header says", Wav(1, 1, 1000, 16, {1, 0, 2, 0, 3}, 1000), 1, 1000, {1, 2}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::FromWav(c.file, "x", error);
    ASSERT_TRUE(clip) << c.label << ": " << error;
    EXPECT_EQ(clip->channels, c.channels) << c.label;
    EXPECT_EQ(clip->sampleRate, c.rate) << c.label;
    EXPECT_EQ(clip->samples, c.samples) << c.label;
  }
  std::string error;
  // 2000 bytes at 2 channels of 2 bytes are 500 frames, half a second at 1000 Hz; counting samples
  // instead of frames would give a full second.
  auto clip = AudioClip::FromWav(Wav(1, 2, 1000, 16, std::vector<uint8_t>(2000)), "x", error);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

TEST(AudioClipTest, RefusesWhatIsNotAPcmWav) {
  struct Case {
    const char* label;
    std::vector<uint8_t> file;
    const char* fragment;
  };
  // A channel count of zero is reported in the same words as an absent chunk, although Wav() wrote
  // both chunks.
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"other RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE"},
      {"24-bit", Wav(1, 1, 1000, 24, {0, 0, 0}), "unsupported sample format 1 with 24 bits"},
      {"compressed", Wav(2, 1, 1000, 4, {0, 0}), "unsupported sample format 2"},
      {"no channels", Wav(1, 0, 1000, 16, {0, 0}), "no 'fmt ' or 'data'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav(c.file, "x", error)) << c.label;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.label << ": " << error;
  }
}

TEST(AudioClipTest, ARecipePathLoadsTheSoundTheBuildMadeFromIt) {
  auto clip = Assets::Load<AudioClip>("audio/recipes/button_click.json");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "button_click");
  // These values belong to the generated WAV; the path asked for names only the recipe.
  EXPECT_EQ(clip->sampleRate, 44100);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_GT(clip->length(), 0.01f);
  EXPECT_NE(clip->file.find("generated-assets/audio/button_click.wav"), std::string::npos) << clip->file;
}

TEST(AudioClipTest, AMissingSoundIsALoggedFailure) {
  LogCapture log;
  EXPECT_FALSE(AudioClip::Load("audio/recipes/no_such_sound.json"));
  EXPECT_TRUE(log.Contains("no sound file for audio clip 'audio/recipes/no_such_sound.json'"));
  EXPECT_TRUE(log.Contains("qm_sounds"));
  EXPECT_FALSE(AudioClip::Load("audio/nothing.wav"));
}

}  // namespace
