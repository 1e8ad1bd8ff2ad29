#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/SdlRenderDevice.h"

using namespace qm;
using fixture::RenderWorld;

namespace {
// The camera shows 10 units of height on 960 pixels.
constexpr float kPixelsPerUnit = 96;
constexpr float kLength = 2, kThickness = 1;  // the sprite's world size

// A 2:1 picture: red on its left half, green on its right, with blue added on its top half, so
// a turn or a mirror along either axis shows as well as the size.
std::shared_ptr<Texture> Marked() {
  auto tex = std::make_shared<Texture>(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      uint8_t* p = tex->Pixel(x, y);
      p[0] = x < 8 ? 255 : 0, p[1] = x < 8 ? 0 : 255, p[2] = y < 4 ? 255 : 0, p[3] = 255;
    }
  return tex;
}

// What a frame shows: the box around every lit pixel, and where its green and blue parts lie
// from the box's middle (x right, y up).
struct Footprint {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  int lit = 0;
  Vec2 green, blue;
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
};

Footprint Measure(const Texture& image) {
  Footprint f;
  double gx = 0, gy = 0, bx = 0, by = 0;
  int greens = 0, blues = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const uint8_t* p = image.Pixel(x, y);
      if (p[0] < 128 && p[1] < 128) continue;  // background
      f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
      f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
      ++f.lit;
      if (p[1] >= 128) gx += x, gy += y, ++greens;
      if (p[2] >= 128) bx += x, by += y, ++blues;
    }
  double cx = (f.minX + f.maxX) * 0.5, cy = (f.minY + f.maxY) * 0.5;
  if (greens) f.green = Vec2(static_cast<float>(gx / greens - cx), static_cast<float>(cy - gy / greens));
  if (blues) f.blue = Vec2(static_cast<float>(bx / blues - cx), static_cast<float>(cy - by / blues));
  return f;
}

// How well `v` points along `dir` (1: exactly).
float Along(Vec2 v, Vec2 dir) { return v.Magnitude() > 0 ? Vec2::Dot(v, dir) / v.Magnitude() : 0; }

struct TurnCase {
  const char* name;
  float degrees;
  bool flipX = false;
};

class SpriteTurn : public ::testing::TestWithParam<TurnCase> {};

// Pins stand at 0 and lie at ±90, so a turned sprite must keep its length whichever way it
// lies, and its picture must turn with it: its right end (its left, mirrored) and its top go
// where the turn sends them.
TEST_P(SpriteTurn, KeepsItsShapeAndPicture) {
  const TurnCase& c = GetParam();
  RenderWorld world;
  world.MakeCamera(5);
  auto* sr = GameObject::Create("Bar")->AddComponent<SpriteRenderer>();
  sr->SetSprite(Sprite::Create(Marked(), 16 / kLength));
  sr->transform->localRotation = c.degrees;
  sr->flipX = c.flipX;
  world.Frame();
  auto image = world.render->Capture();
  ASSERT_NE(image, nullptr);
  Footprint f = Measure(*image);

  float r = c.degrees * Mathf::Deg2Rad;
  float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
  float wantW = (kLength * cs + kThickness * sn) * kPixelsPerUnit;
  float wantH = (kLength * sn + kThickness * cs) * kPixelsPerUnit;
  EXPECT_NEAR(f.width(), wantW, 2.0) << "footprint " << f.width() << " x " << f.height();
  EXPECT_NEAR(f.height(), wantH, 2.0) << "footprint " << f.width() << " x " << f.height();
  // A rectangle fills its box unless it is turned part way.
  float wantArea = kLength * kThickness * kPixelsPerUnit * kPixelsPerUnit;
  EXPECT_NEAR(f.lit, wantArea, wantArea * 0.03);

  Vec2 right = Vec2(std::cos(r), std::sin(r)) * (c.flipX ? -1.0f : 1.0f);
  Vec2 up(-std::sin(r), std::cos(r));
  EXPECT_GT(Along(f.green, right), 0.99f) << "green part toward (" << f.green.x << ", " << f.green.y << ")";
  EXPECT_GT(Along(f.blue, up), 0.99f) << "blue part toward (" << f.blue.x << ", " << f.blue.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteTurn,
                         ::testing::Values(TurnCase{"Upright", 0}, TurnCase{"QuarterLeft", 90},
                                           TurnCase{"QuarterRight", -90}, TurnCase{"HalfTurn", 180},
                                           TurnCase{"ThreeQuarters", 270}, TurnCase{"JustShortOfQuarter", 89.9f},
                                           TurnCase{"Diagonal", 45}, TurnCase{"QuarterLeftMirrored", 90, true},
                                           TurnCase{"QuarterRightMirrored", -90, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A strip of quads running straight up with the texture along it and every corner shared with
// the next quad (as a textured line draws), split on the diagonal SDL's software renderer
// takes for a rectangle.
TEST(QuarterTurn, UprightStripOfSharedCornersKeepsItsPicture) {
  auto device = SdlRenderDevice::Offscreen(200, 400);
  ASSERT_NE(device, nullptr);
  auto tex = Marked();
  constexpr int kRungs = 5;
  constexpr float kLeft = 50, kRight = 146, kBottom = 350, kStep = 75;
  std::vector<RenderVertex> v;
  std::vector<int> idx;
  for (int i = 0; i < kRungs; ++i) {
    // Bottom to top along the picture's width; its top on the strip's left.
    float y = kBottom - kStep * static_cast<float>(i), u = static_cast<float>(i) / (kRungs - 1);
    v.push_back({kLeft, y, 255, 255, 255, 255, u, 0});
    v.push_back({kRight, y, 255, 255, 255, 255, u, 1});
    if (i == 0) continue;
    int l = 2 * i, r = l + 1, prevL = l - 2, prevR = l - 1;
    idx.insert(idx.end(), {prevR, r, l, prevR, l, prevL});
  }
  device->Clear(Color::Black());
  device->DrawTriangles(tex.get(), v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
  Texture image(200, 400);
  ASSERT_TRUE(device->ReadPixels(image));
  Footprint f = Measure(image);
  EXPECT_NEAR(f.width(), kRight - kLeft, 1.0);
  EXPECT_NEAR(f.height(), kStep * (kRungs - 1), 1.0);
  EXPECT_GT(Along(f.green, {0, 1}), 0.99f) << "green part toward (" << f.green.x << ", " << f.green.y << ")";
  EXPECT_GT(Along(f.blue, {-1, 0}), 0.99f) << "blue part toward (" << f.blue.x << ", " << f.blue.y << ")";
}

}  // namespace
