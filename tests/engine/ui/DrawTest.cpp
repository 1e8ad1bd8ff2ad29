/*
 * Renders small UI scenes and reads pixels back at points measured from the middle of the canvas,
 * with y upward. SetUp gives each test a camera with a black background and a canvas, so black
 * means that nothing was drawn there. A pixel check needs a frame run after the last change, while
 * the layout checks ask the text directly and need none.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

using namespace qm;
using uifixture::Near;
using uifixture::Rgba;
using uifixture::UIWorld;

namespace {
const Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};
const Color kRedC{1, 0, 0, 1}, kGreenC{0, 1, 0, 1};

class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->AddComponent<Camera>()->backgroundColor = Color::Black();
    world.MakeCanvas();
  }
  UIWorld world;
};

TEST_F(Draw, CanvasLandsOverTheWorldCamera) {
  world.MakeBox("Box", {0, 0}, {200, 200}, kRedC);
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAtCentred({0, 0}), kRed));
  EXPECT_TRUE(Near(world.PixelAtCentred({0, 150}), kBlack));
  // A frame drawn again outside the loop (how screenshots are taken) still has the canvas.
  world.render->Render();
  EXPECT_TRUE(Near(world.PixelAtCentred({0, 0}), kRed));
}

TEST_F(Draw, LaterSiblingsDrawOnTopAndGroupsFade) {
  // Under covers x from -100 to 100 and Over from -50 to 150, so -80 shows Under alone and 20 lies
  // where both overlap.
  world.MakeBox("Under", {0, 0}, {200, 200}, kRedC);
  Image* over = world.MakeBox("Over", {50, 0}, {200, 200}, kGreenC);
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAtCentred({-80, 0}), kRed));
  EXPECT_TRUE(Near(world.PixelAtCentred({20, 0}), kGreen));
  over->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
  world.Frame();
  // Half green over red leaves half of 255 in each channel, about 128.
  EXPECT_TRUE(Near(world.PixelAtCentred({20, 0}), {128, 128, 0, 255}, 16));
}

struct FillCase {
  const char* name;
  FillMethod method;
  int origin;
  float amount;
  Vec2 filled, empty;  // probe points from the box centre
};
class Fill : public Draw, public ::testing::WithParamInterface<FillCase> {};

// The box spans -200 to 200 both ways. A horizontal quarter from the left fills x from -200 to
// -100, so -150 is red and -40 black; origin 1 mirrors this. The radial cases start at the top and
// turn clockwise: a quarter fills the upper right, and three quarters leave only the upper left
// empty.
TEST_P(Fill, DrawsOnlyTheFilledPart) {
  const FillCase& c = GetParam();
  Image* img = world.MakeBox("Bar", {0, 0}, {400, 400}, kRedC);
  img->imageType = ImageType::Filled;
  img->fillMethod = c.method;
  img->fillOrigin = c.origin;
  img->fillAmount = c.amount;
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAtCentred(c.filled), kRed)) << world.PixelAtCentred(c.filled);
  EXPECT_TRUE(Near(world.PixelAtCentred(c.empty), kBlack)) << world.PixelAtCentred(c.empty);
}
INSTANTIATE_TEST_SUITE_P(
    Methods, Fill,
    ::testing::Values(FillCase{"HorizontalFromLeft", FillMethod::Horizontal, 0, 0.25f, {-150, 0}, {-40, 0}},
                      FillCase{"HorizontalFromRight", FillMethod::Horizontal, 1, 0.25f, {150, 0}, {40, 0}},
                      FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, 0.5f, {0, -100}, {0, 100}},
                      FillCase{"RadialQuarterClockwiseFromTop", FillMethod::Radial360, 2, 0.25f, {100, 100}, {-100, 100}},
                      FillCase{"RadialThreeQuartersFromTop", FillMethod::Radial360, 2, 0.75f, {-100, -100}, {-100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Draw, MaskClipsChildrenToItsRectangle) {
  // The mask's own image is fully transparent, so the green comes from the content alone. View
  // reaches x = 100 and Content x = 300: 80 lies in both, 150 only in the clipped part.
  Image* view = world.MakeBox("View", {0, 0}, {200, 200}, {0, 0, 0, 0});
  view->gameObject->AddComponent<Mask>();
  world.MakeBox("Content", {0, 0}, {600, 100}, kGreenC, view->gameObject);
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAtCentred({80, 0}), kGreen));
  EXPECT_TRUE(Near(world.PixelAtCentred({150, 0}), kBlack));
  // Presses follow what is seen: the hidden part of the content catches nothing.
  UISystem& ui = world.engine.GetSystem<UISystem>();
  EXPECT_EQ(ui.Raycast(world.ScreenOfCentred({80, 0})), GameObject::Find("Canvas/View/Content"));
  EXPECT_EQ(ui.Raycast(world.ScreenOfCentred({150, 0})), nullptr);
}

class TextDraw : public Draw {
 protected:
  Text* MakeText(const std::string& s, Vec2 size, float fontSize) {
    auto* rt = world.MakeRect("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    auto* t = rt->gameObject->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    return t;
  }
  GlyphAtlas& Atlas() { return world.engine.GetSystem<UISystem>().glyphs(); }
  // Asks for a layout on the text's present rectangle and settings, so a test sees the effect of a
  // changed field without running a frame.
  const TextLayout& LayoutOf(Text* t) { return t->Layout(t->GetComponent<RectTransform>()->Node()); }
};

TEST_F(TextDraw, GlyphsAreDrawnOnceAndReusedEveryFrame) {
  MakeText("Hello hello", {800, 200}, 80);
  world.Frame();
  // Distinct shapes count, not letters: the ten letters use five, H and h being different, and the
  // space adds none.
  int drawn = Atlas().rasterisedGlyphs();
  EXPECT_EQ(drawn, 5);  // H e l o h
  world.engine.RunFrames(10);
  EXPECT_EQ(Atlas().rasterisedGlyphs(), drawn);
  MakeText("Hole", {800, 200}, 80);
  world.Frame();
  EXPECT_EQ(Atlas().rasterisedGlyphs(), drawn);  // same letters, same size
}

TEST_F(TextDraw, ColourTagTintsItsLettersOnScreen) {
  Text* t = MakeText("<color=#FF0000>IIII</color>", {600, 200}, 160);
  t->color = {0, 1, 0, 1};
  world.Frame();
  // The middle of the text is red glyph ink or black gaps, never green.
  bool sawRed = false;
  // Where strokes and gaps fall depends on the font, so 31 points are tried: at least one must be
  // red, and none may show the green of the text's own colour.
  for (int x = -60; x <= 60; x += 4) {
    Rgba p = world.PixelAtCentred({static_cast<float>(x), 10});
    sawRed = sawRed || (p.r > 200 && p.g < 60);
    EXPECT_LT(p.g, 100) << x;
  }
  EXPECT_TRUE(sawRed);
}

TEST_F(TextDraw, WrapsAtSpacesAndShrinksToFit) {
  Text* t = MakeText("the quick brown fox jumps over the lazy dog", {400, 600}, 60);
  EXPECT_GE(LayoutOf(t).lineCount, 3);
  EXPECT_LE(LayoutOf(t).width, 400.01f);
  t->wrap = false;
  EXPECT_EQ(LayoutOf(t).lineCount, 1);
  // On one line the sentence is wider than 400 at size 60; best fit must then cure this by
  // choosing a smaller size.
  EXPECT_FALSE(LayoutOf(t).fits);
  t->bestFit = true;
  t->minSize = 8;
  t->maxSize = 60;
  EXPECT_TRUE(LayoutOf(t).fits);
  EXPECT_LT(t->shownFontSize(), 30.0f);
  EXPECT_GE(t->shownFontSize(), 8.0f);
}

TEST_F(TextDraw, UnknownTagsAreShownAndLargerSizesMakeTallerLines) {
  Text* plain = MakeText("ab", {800, 400}, 40);
  Text* tagged = MakeText("a<b>b", {800, 400}, 40);
  EXPECT_EQ(LayoutOf(tagged).items.size(), LayoutOf(plain).items.size() + 3);  // '<' 'b' '>'
  Text* big = MakeText("a<size=120>b</size>", {800, 400}, 40);
  // The tagged letter is three times the plain size, 120 against 40, so asking for only twice the
  // height leaves room for line spacing.
  EXPECT_GT(LayoutOf(big).height, LayoutOf(plain).height * 2);
}

TEST_F(TextDraw, InlineSpritesTakeTheirPlaceInTheLine) {
  Text* t = MakeText("<sprite=0>12", {800, 200}, 60);
  t->sprites.emplace_back("art/coin.svg");
  const TextLayout& l = LayoutOf(t);
  ASSERT_EQ(l.items.size(), 3u);
  ASSERT_TRUE(l.items[0].sprite);
  // The digit's pen starts beyond the sprite's right edge, so the sprite takes up real width in
  // the line.
  EXPECT_GT(l.items[1].penX, l.items[0].x + l.items[0].width);
  Text* missing = MakeText("<sprite=3>12", {800, 200}, 60);
  EXPECT_EQ(LayoutOf(missing).items.size(), 2u);  // an index past the list shows nothing
}

}  // namespace
