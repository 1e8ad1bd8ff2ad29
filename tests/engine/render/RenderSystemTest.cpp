/*
 * Checks what reaches the screen: placement, drawing order, culling, camera order, mirroring and
 * texture edits. Most tests build a RenderWorld, run a frame and read back the colour at a world
 * point, so any change to the scene needs another Frame before it can be seen. The camera order
 * test uses a recording device instead, since it cares about the sequence of clears and not about
 * pixels.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/SortingLayers.h"

using namespace qm;
using fixture::Near;
using fixture::RenderWorld;
using fixture::Rgba;

namespace {
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
}

TEST(RenderSystem, DrawsSpriteWhereTheCameraSeesIt) {
  RenderWorld world;
  world.MakeCamera(5, {0, 0, -10}, {0, 0, 0, 1});
  // One unit wide and centred on x = 1, the box spans 0.5 to 1.5, so 1.4 falls inside it and 1.6
  // outside.
  world.MakeSprite("Box", {1, 2, 0}, 1, kRed);
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAt({1, 2}), kRed));
  EXPECT_TRUE(Near(world.PixelAt({1.4f, 2.4f}), kRed));
  EXPECT_TRUE(Near(world.PixelAt({1.6f, 2}), {0, 0, 0, 255}));  // past its right edge
  EXPECT_TRUE(Near(world.PixelAt({-1, -2}), {0, 0, 0, 255}));
}

// Overlapping sprites at one point: which colour wins there shows the drawing order.
struct OrderCase {
  const char* name;
  const char* layerA;
  int orderA;
  // Used as the sprite's z; the camera sits at z = -10, so the smaller value is nearer.
  float depthA;
  const char* layerB;
  int orderB;
  float depthB;
  // A is red and B green, so this picks the colour expected at the origin.
  bool aOnTop;
};

class SortingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortingOrder, LayerThenOrderThenDepth) {
  const OrderCase& c = GetParam();
  RenderWorld world;
  world.MakeCamera(5);
  // Made in both orders, so enabling order alone cannot make the case pass.
  for (bool aFirst : {true, false}) {
    SpriteRenderer* a = nullptr;
    SpriteRenderer* b = nullptr;
    if (aFirst) {
      a = world.MakeSprite("A", {0, 0, c.depthA}, 1, kRed, c.orderA);
      b = world.MakeSprite("B", {0, 0, c.depthB}, 1, kGreen, c.orderB);
    } else {
      b = world.MakeSprite("B", {0, 0, c.depthB}, 1, kGreen, c.orderB);
      a = world.MakeSprite("A", {0, 0, c.depthA}, 1, kRed, c.orderA);
    }
    a->sortingLayerName = c.layerA;
    b->sortingLayerName = c.layerB;
    world.Frame();
    EXPECT_TRUE(Near(world.PixelAt({0, 0}), c.aOnTop ? kRed : kGreen)) << (aFirst ? "A made first" : "B made first");
    // Destroyed at once, so the second pass does not draw over sprites left from the first at the
    // same point.
    Object::DestroyImmediate(a->gameObject);
    Object::DestroyImmediate(b->gameObject);
  }
}

// Each case sets a lower-ranking key against the deciding one: order -5 in Foreground beats 50 in
// Default, order 3 at z = 5 beats order 2 at z = -5, and Background loses despite its higher order
// and nearer depth. Depth decides only once layer and order are equal.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingOrder,
    ::testing::Values(OrderCase{"HigherLayerWinsOverOrder", "Foreground", -5, 0, "Default", 50, 0, true},
                      OrderCase{"HigherOrderWins", "Default", 3, 5, "Default", 2, -5, true},
                      OrderCase{"NearerDepthWinsOnEqualOrder", "Default", 1, -1, "Default", 1, 2, true},
                      OrderCase{"BackgroundBehindDefault", "Background", 9, -3, "Default", 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderSystem, CullingMaskHidesOtherLayers) {
  RenderWorld world;
  Camera* cam = world.MakeCamera(5);
  SpriteRenderer* s = world.MakeSprite("OnLayer8", {0, 0, 0}, 1, kBlue);
  s->gameObject->layer = 8;
  // Every layer bit but 8 is set here, and only bit 8 below, so the same sprite goes from hidden
  // to shown.
  cam->cullingMask = ~(1 << 8);
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAt({0, 0}), {0, 0, 0, 255}));
  cam->cullingMask = 1 << 8;
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAt({0, 0}), kBlue));
}

TEST(RenderSystem, CamerasDrawInDepthOrderInTheirViewports) {
  Engine engine;
  auto& render = engine.GetSystem<RenderSystem>();
  auto device = std::make_unique<NullRenderDevice>(400, 800);
  // Taken before the move hands ownership to the render system; the test reads the recorded clears
  // through it afterwards.
  NullRenderDevice* dev = device.get();
  render.SetDevice(std::move(device));
  auto make = [](const char* name, float depth, Color bg, ViewportRect r) {
    auto* cam = GameObject::Create(name)->AddComponent<Camera>();
    cam->depth = depth;
    cam->backgroundColor = bg;
    cam->rect = r;
    return cam;
  };
  // The camera with the greater depth is made first, so creation order would put blue ahead of red
  // and fail the test.
  make("Second", 5, {0, 0, 1, 1}, {0, 0.5f, 1, 0.5f});
  make("First", -1, {1, 0, 0, 1}, {});
  engine.Frame(1.0f / 60);
  ASSERT_EQ(dev->clears.size(), 3u);  // the whole screen, then each camera
  EXPECT_EQ(dev->clears[1], Color(1, 0, 0, 1));
  EXPECT_EQ(dev->clears[2], Color(0, 0, 1, 1));
  EXPECT_EQ(render.lastFrame().cameras, 2);
}

TEST(RenderSystem, FlipMirrorsThePicture) {
  RenderWorld world;
  world.MakeCamera(5);
  // Left half red, right half green.
  auto tex = std::make_shared<Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint8_t* p = tex->Pixel(x, y);
      p[0] = x < 4 ? 255 : 0, p[1] = x < 4 ? 0 : 255, p[2] = 0, p[3] = 255;
    }
  auto* sr = GameObject::Create("Half")->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::Create(tex, 4));  // 2 × 2 world units
  world.Frame();
  // The picture spans -1 to 1 around the origin, so ±0.5 samples the middle of each half, well
  // away from the seam.
  EXPECT_TRUE(Near(world.PixelAt({-0.5f, 0}), kRed));
  EXPECT_TRUE(Near(world.PixelAt({0.5f, 0}), kGreen));
  sr->flipX = true;
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAt({-0.5f, 0}), kGreen));
  EXPECT_TRUE(Near(world.PixelAt({0.5f, 0}), kRed));
}

TEST(RenderSystem, TextureEditsReachTheScreen) {
  RenderWorld world;
  world.MakeCamera(5);
  SpriteRenderer* s = world.MakeSprite("Box", {0, 0, 0}, 2, kRed);
  world.Frame();
  // Proves the red picture was already drawn once, so a device still showing its earlier contents
  // would fail the blue check below.
  ASSERT_TRUE(Near(world.PixelAt({0, 0}), kRed));
  auto tex = s->currentSprite()->texture;
  for (int y = 0; y < tex->height(); ++y)
    for (int x = 0; x < tex->width(); ++x) tex->Pixel(x, y)[0] = 0, tex->Pixel(x, y)[2] = 255;
  // Pixel writes go straight into the texture's memory, so the change is announced after the last
  // of them and before the next frame.
  tex->MarkChanged();
  world.Frame();
  EXPECT_TRUE(Near(world.PixelAt({0, 0}), kBlue));
}

TEST(SortingLayers, UnknownNameSortsAsDefault) {
  // An unknown name gets Default's index, so a sprite with a mistyped layer still sorts among the
  // default ones.
  EXPECT_EQ(SortingLayers::IndexOf("Nowhere"), SortingLayers::IndexOf("Default"));
  EXPECT_LT(SortingLayers::IndexOf("Background"), SortingLayers::IndexOf("Foreground"));
}
