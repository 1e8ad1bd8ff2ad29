/*
 * Pins down how RichText::Parse cuts a marked-up string into runs, each holding a text or a sprite
 * with the size and colour in force there. The size and colour passed to Parse are the base style,
 * which applies wherever no tag does. The tests compare the number and order of runs as well as
 * their contents, so a change in how text is split or merged fails here too.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// The base colour in each Parse call here, so a white run is one that no colour tag covers.
const Color kWhite = Color::White();
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST(RichText, NestedSizeAndColourApplyInsideOut) {
  auto runs = RichText::Parse("a<size=60>b<color=#FF0000>c</color>d</size>e", 40, kWhite);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].size, 40);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].size, 60);
  EXPECT_EQ(runs[1].color, kWhite);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_EQ(runs[2].size, 60);
  EXPECT_EQ(runs[2].color, kRed);
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].size, 60);
  EXPECT_EQ(runs[3].color, kWhite);
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_EQ(runs[4].size, 40);
}

TEST(RichText, ClosingTagEndsInnermostOfItsKindEvenWhenInterleaved) {
  // </size> closes the size although a colour opened after it is still open.
  auto runs = RichText::Parse("<size=50><color=#0000FF>x</size>y</color>z", 20, kWhite);
  // The runs are 50 blue, 20 blue and 20 white. A parser that simply dropped the tag opened last
  // would end the colour at the closing size tag and leave y at 50.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "x");
  EXPECT_EQ(runs[0].size, 50);
  EXPECT_EQ(runs[0].color, kBlue);
  EXPECT_EQ(runs[1].text, "y");
  EXPECT_EQ(runs[1].size, 20);
  EXPECT_EQ(runs[1].color, kBlue);
  EXPECT_EQ(runs[2].text, "z");
  EXPECT_EQ(runs[2].color, kWhite);
}

TEST(RichText, UnclosedTagLastsToTheEnd) {
  auto runs = RichText::Parse("ok <color=#FF0000>still red\nand here", 30, kWhite);
  ASSERT_EQ(runs.size(), 2u);
  // The newline stays in the run's text; it neither splits the run nor ends the colour.
  EXPECT_EQ(runs[1].text, "still red\nand here");
  EXPECT_EQ(runs[1].color, kRed);
}

TEST(RichText, ColourWithAlphaIsRead) {
  auto runs = RichText::Parse("<color=#00FF0080>g", 30, kWhite);
  ASSERT_EQ(runs.size(), 1u);
  // The last two hex digits are the alpha: 80 is 128, giving 128/255 or about 0.502.
  EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(runs[0].color.g, 1.0f);
}

struct LiteralCase {
  const char* source;
};
class RichTextLiteral : public ::testing::TestWithParam<LiteralCase> {};

// What is not a tag we know is shown exactly as written, in the surrounding style.
TEST_P(RichTextLiteral, IsShownAsWritten) {
  std::string src = GetParam().source;
  auto runs = RichText::Parse(src, 30, kWhite);
  // A single run is part of the rule: rejected markup joins the text around it, so the wave case
  // must not come back as three pieces of the same style.
  ASSERT_EQ(runs.size(), 1u) << src;
  EXPECT_EQ(runs[0].text, src);
  EXPECT_EQ(runs[0].size, 30);
  EXPECT_EQ(runs[0].color, kWhite);
}
// Covers unknown tags, bad sizes and colours, a closing tag with nothing open, bare angle
// brackets, a tag cut off by the end of the string and a sprite without a value. Five hex digits
// are refused, while six and eight are read in the tests above.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextLiteral,
                         ::testing::Values(LiteralCase{"<b>bold</b>"}, LiteralCase{"a <wave=3> b"},
                                           LiteralCase{"<size=big>x"}, LiteralCase{"<size=-4>x"},
                                           LiteralCase{"<color=red>x"}, LiteralCase{"<color=#12345>x"},
                                           LiteralCase{"<color=#GGGGGG>x"}, LiteralCase{"x</color>"},
                                           LiteralCase{"1 < 2 and 3 > 2"}, LiteralCase{"open <size=40"},
                                           LiteralCase{"<sprite=>"}));

TEST(RichText, UnknownTagInsideKnownTagsKeepsTheirStyle) {
  auto runs = RichText::Parse("<size=70><i>hey</i></size>", 30, kWhite);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "<i>hey</i>");
  EXPECT_EQ(runs[0].size, 70);
}

TEST(RichText, SpritesByIndexAndByNameTakeTheCurrentSize) {
  auto runs = RichText::Parse("<size=40>Buy</size>\n<sprite=0>120 <sprite=\"coin\">", 30, kWhite);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Buy");
  EXPECT_EQ(runs[1].text, "\n");
  EXPECT_TRUE(runs[2].isSprite);
  EXPECT_EQ(runs[2].spriteIndex, 0);
  // The size tag closed before the newline, so the sprite is back at the base size of 30.
  EXPECT_EQ(runs[2].size, 30);
  EXPECT_EQ(runs[3].text, "120 ");
  EXPECT_TRUE(runs[4].isSprite);
  // A sprite given by name has index -1, because 0 is a real index.
  EXPECT_EQ(runs[4].spriteIndex, -1);
  EXPECT_EQ(runs[4].spriteName, "coin");
}

}  // namespace
}  // namespace qm
