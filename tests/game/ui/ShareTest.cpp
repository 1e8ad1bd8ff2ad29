#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/platform/services/RecordingShare.h"
#include "game/ui/ResultPanel.h"

using namespace quill;
using test::kWin;

namespace {

// The win screen's share button hands the game's title, the invitation and the link to the
// device's share sheet at the first press.
TEST(Share, TheWinScreensShareButtonSharesTheGamesLink) {
  test::Screens s;
  s.Start();
  s.PlayFromHome();
  s.Mission()->SetMissionWin();
  s.Seconds(0.6f + 1.5f + 0.5f);
  ASSERT_TRUE(s.Shows(kWin));
  const std::string link = ResultPanel::Instance->shareLink;
  ASSERT_EQ(link.rfind("https://", 0), 0u) << "a web address: " << link;
  s.Tap(std::string(kWin) + "/Share");
  ASSERT_EQ(s.recording.share->sharedTexts.size(), 1u);
  EXPECT_EQ(s.recording.share->sharedTexts[0], "Quillmoor\nOMG This game is real now! Download now: " + link);
  EXPECT_TRUE(s.Shows(kWin)) << "the screen stays";
}

}  // namespace
