/*
 * Checks the camera's conversions between screen pixels and world units, and which camera
 * Camera::main picks. Each view in the table runs through two tests: one converts points there and
 * back, the other compares the centre and a corner of the view with positions worked out by hand.
 * The round trip alone would miss an error that cancels itself, which the second test catches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/Screen.h"

using namespace qm;
using fixture::RenderWorld;

namespace {
struct ViewCase {
  const char* name;
  int width, height;
  float size;
  Vec3 position;
  float rotation;
  ViewportRect rect;
};

class CameraConversion : public ::testing::TestWithParam<ViewCase> {};
}  // namespace

TEST_P(CameraConversion, ScreenAndWorldRoundTrip) {
  const ViewCase& c = GetParam();
  RenderWorld world(c.width, c.height);
  Camera* cam = world.MakeCamera(c.size, c.position);
  cam->transform->localRotation = c.rotation;
  cam->rect = c.rect;

  // Not every point lies in every view: 803.25 is above a screen 540 pixels high. The conversion
  // must hold beyond the edges too.
  const Vec2 screens[] = {{0, 0}, {static_cast<float>(c.width), static_cast<float>(c.height)}, {17.5f, 803.25f}, {300, 40}};
  for (Vec2 s : screens) {
    Vec3 w = cam->ScreenToWorldPoint(Vec3(s.x, s.y, 10));
    Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
    EXPECT_NEAR(w.z, c.position.z + 10, 1e-4f);  // ten units in front of the camera
  }
  const Vec2 worlds[] = {{0, 0}, {1.25f, -3.5f}, {-7, 2}};
  for (Vec2 wp : worlds) {
    Vec3 s = cam->WorldToScreenPoint(Vec3(wp));
    Vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, wp.x, 1e-3f);
    EXPECT_NEAR(back.y, wp.y, 1e-3f);
  }
}

TEST_P(CameraConversion, ViewEdgesAreOrthographicSizeAndAspect) {
  const ViewCase& c = GetParam();
  RenderWorld world(c.width, c.height);
  Camera* cam = world.MakeCamera(c.size, c.position);
  cam->transform->localRotation = c.rotation;
  cam->rect = c.rect;
  Camera::PixelArea area = cam->pixelRect();
  // The size is half the view's height in world units. For the portrait view, 4.444 × 540 / 960
  // gives a half width of about 2.5.
  float halfWidth = c.size * area.width / area.height;
  // The camera's rect's centre shows the camera's position; its top-right corner is one
  // orthographic size up and an aspect's worth across, in the camera's turned frame.
  Vec3 centre = cam->ScreenToWorldPoint({area.x + area.width / 2, area.y + area.height / 2, 0});
  EXPECT_NEAR(centre.x, c.position.x, 1e-4f);
  EXPECT_NEAR(centre.y, c.position.y, 1e-4f);
  Vec3 corner = cam->ScreenToWorldPoint({area.x + area.width, area.y + area.height, 0});
  float r = c.rotation * Mathf::Deg2Rad;
  // Turns the offset (halfWidth, size) by the camera's angle. At 30 degrees with size 3 on 540 ×
  // 960, the offset (1.6875, 3) becomes about (-0.039, 3.442).
  EXPECT_NEAR(corner.x, c.position.x + std::cos(r) * halfWidth - std::sin(r) * c.size, 1e-3f);
  EXPECT_NEAR(corner.y, c.position.y + std::sin(r) * halfWidth + std::cos(r) * c.size, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraConversion,
    ::testing::Values(ViewCase{"Portrait", 540, 960, 4.444f, {0, 0, -10}, 0, {}},
                      ViewCase{"Landscape", 960, 540, 5, {3, -2, -10}, 0, {}},
                      ViewCase{"PortraitMovedAndTurned", 540, 960, 3, {1.5f, 7, -10}, 30, {}},
                      ViewCase{"LandscapeHalfViewport", 960, 540, 2.5f, {-4, 1, -5}, 0, {0.5f, 0, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, MainPrefersTaggedThenLowestDepth) {
  RenderWorld world;
  Camera* a = world.MakeCamera(5);
  a->gameObject->tag = "Untagged";
  a->depth = 2;
  Camera* b = world.MakeCamera(5);
  b->gameObject->tag = "Untagged";
  b->depth = -1;
  // With neither camera tagged, depth decides, and -1 is below 2.
  EXPECT_EQ(Camera::main(), b);
  a->gameObject->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), a);
  // An inactive camera does not count even when tagged, so the choice falls back to b.
  a->gameObject->SetActive(false);
  EXPECT_EQ(Camera::main(), b);
}
