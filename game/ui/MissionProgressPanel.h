#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace quill {

class MissionIcon;
class LevelMap;

// The strip of stops with a bar under the level line: in the normal mode one stop per round
// of the mission, in a challenge mode one per level of the current group of five. The stop
// being played is marked and the bar fills up to it.
class MissionProgressPanel : public qm::Component {
 public:
  static inline MissionProgressPanel* Instance = nullptr;
  static constexpr int GroupSize = 5;     // challenge levels per group
  static constexpr int FullWidth = 479;   // the bar's width for five stops
  static constexpr int BarHeight = 40;

  std::vector<qm::ObjectRef<MissionIcon>> icons;  // in order
  qm::ObjectRef<qm::Image> progressBarImg;         // filled
  qm::ObjectRef<qm::Image> backBar;
  // By kind: 0 plain, 1 princess, 2 monster, 3 treasure.
  std::vector<qm::AssetRef<qm::Sprite>> iconSprites, disableIconSprites;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void SetUp();

  // What a round or level holds, as a picture kind: treasure 3, monster 2, princess 1, else 0.
  static int KindOf(const LevelMap* map);

  // What the strip last showed: how many stops and which one is current.
  int shownIcons = 0;
  int currentIcon = -1;

 private:
  void SetUpNormal();
  void SetUpChallenge(int level, const LevelMap* map);
  void SetBar(int width, float fill);
  void Place(size_t i, int shown, int width);
  std::shared_ptr<qm::Sprite> Picture(int kind, bool isReached) const;
};

}  // namespace quill
