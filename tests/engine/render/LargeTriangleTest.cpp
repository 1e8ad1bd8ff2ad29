#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

using namespace qm;

namespace {

// A picture larger than the screen, red rising left to right and green top to bottom, so any
// misplaced part of it shows as a wrong colour where it lands.
std::shared_ptr<Texture> RampPicture(int w, int h) {
  auto tex = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = tex->Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1)), p[1] = static_cast<uint8_t>(y * 255 / (h - 1)), p[2] = 96, p[3] = 255;
    }
  return tex;
}

struct Split {
  const char* name;
  int indices[6];
  int screenW, screenH;  // the device
  int textureW, textureH;
  float overhang;  // how far the picture reaches past each side, in pixels
};

class FullScreenPicture : public ::testing::TestWithParam<Split> {};

// A backdrop drawn over the whole screen as two triangles, split along either diagonal, shows
// each part of its picture where it belongs: the software renderer (headless runs, screenshots)
// draws what a hardware one does.
TEST_P(FullScreenPicture, LandsWhereItBelongsWhicheverWayItIsSplit) {
  const Split& c = GetParam();
  const int w = c.screenW, h = c.screenH;
  auto device = SdlRenderDevice::Offscreen(w, h);
  ASSERT_TRUE(device);
  ASSERT_TRUE(device->isSoftware());
  auto tex = RampPicture(c.textureW, c.textureH);
  const float x0 = -c.overhang, x1 = static_cast<float>(w) + c.overhang, fh = static_cast<float>(h);
  const RenderVertex corners[4] = {{x0, 0, 255, 255, 255, 255, 0, 0},
                                   {x1, 0, 255, 255, 255, 255, 1, 0},
                                   {x1, fh, 255, 255, 255, 255, 1, 1},
                                   {x0, fh, 255, 255, 255, 255, 0, 1}};
  device->SetViewport({0, 0, w, h});
  device->Clear(Color::Black());
  device->DrawTriangles(tex.get(), corners, 4, GetParam().indices, 6);
  Texture image(w, h);
  ASSERT_TRUE(device->ReadPixels(image));
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      const float u = (static_cast<float>(x) + 0.5f - x0) / (x1 - x0);
      const int red = static_cast<int>(u * 255), green = (y * 2 + 1) * 255 / (2 * h);
      if (std::abs(p[0] - red) > 8 || std::abs(p[1] - green) > 8) ++wrong;
    }
  EXPECT_LT(wrong, w * h / 200) << wrong << " of " << w * h << " pixels show another part of the picture";
}

INSTANTIATE_TEST_SUITE_P(Diagonals, FullScreenPicture,
                         ::testing::Values(Split{"TopLeftToBottomRight", {0, 1, 2, 0, 2, 3}, 270, 480, 720, 1280, 0},
                                           Split{"TopRightToBottomLeft", {0, 1, 3, 1, 2, 3}, 270, 480, 720, 1280, 0},
                                           Split{"TabletBackdrop", {0, 1, 3, 1, 2, 3}, 720, 960, 1440, 1920, 0},
                                           Split{"PhoneBackdrop", {0, 1, 3, 1, 2, 3}, 540, 960, 1440, 1920, 90},
                                           Split{"PhoneBackdropOtherDiagonal", {0, 1, 2, 0, 2, 3}, 540, 960, 1440, 1920, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
