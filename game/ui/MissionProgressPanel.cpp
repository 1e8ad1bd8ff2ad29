/*
 * Lays out the strip of stops above the level being played: the rounds of a normal level, or the
 * group of levels that a challenge level belongs to. SetUp chooses between the two by the game's
 * current mode. Both paths set each icon's state and picture, place it along the bar and finish
 * with SetBar. They also record shownIcons and currentIcon.
 */
#include "game/ui/MissionProgressPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelManager.h"
#include "game/flow/NormalLevelMap.h"
#include "game/ui/MissionIcon.h"
#include "game/ui/ResultPanel.h"
#include "game/ui/ResultPanelFail.h"

namespace quill {
QM_FIELDS(MissionProgressPanel, icons, progressBarImg, backBar, iconSprites, disableIconSprites)

namespace {
LevelMap* SelectedMap() {
  GameController* game = GameController::Instance;
  return game && game->levelManager ? game->levelManager->selectedLevelMap.get() : nullptr;
}

bool IsResultOpen() {
  return (ResultPanel::Instance && ResultPanel::Instance->IsShowing()) ||
         (ResultPanelFail::Instance && ResultPanelFail::Instance->IsShowing());
}
}  // namespace

// More than one strip can exist; the last one to start holds Instance, and only that one clears
// it.
void MissionProgressPanel::Start() { Instance = this; }

void MissionProgressPanel::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// A result screen shows the strip of the level just played as it opens.
void MissionProgressPanel::OnEnable() {
  if (IsResultOpen()) SetUp();
}

// The result is an index into the picture lists. A map with several flags takes the first match,
// so treasure beats monster and monster beats princess.
int MissionProgressPanel::KindOf(const LevelMap* map) {
  if (!map) return 0;
  if (map->isTreasure) return 3;
  if (map->isMonster) return 2;
  if (map->isPrincess) return 1;
  return 0;
}

std::shared_ptr<qm::Sprite> MissionProgressPanel::Picture(int kind, bool isReached) const {
  const auto& sprites = isReached ? iconSprites : disableIconSprites;
  const size_t k = static_cast<size_t>(kind);
  // A kind without a picture in the list gives null instead of reading past its end.
  return k < sprites.size() ? sprites[k].get() : nullptr;
}

void MissionProgressPanel::SetUp() {
  GameController* game = GameController::Instance;
  if (!game) return;
  if (game->currentMode == 0)
    SetUpNormal();
  else
    SetUpChallenge(game->currentLevel, SelectedMap());
}

void MissionProgressPanel::SetUpNormal() {
  // A map that is missing or of another type gives zero rounds, which hides the icons and leaves
  // an empty bar.
  auto* normal = dynamic_cast<NormalLevelMap*>(SelectedMap());
  const int rounds = normal ? normal->GetRound() : 0;
  const int current = normal ? normal->GetCurrentRound() : 0;
  // The bar grows with the number of rounds, reaching FullWidth at GroupSize rounds. Multiplying
  // before the integer division keeps the precision.
  const int width = rounds * FullWidth / GroupSize;
  for (size_t i = 0; i < icons.size(); ++i) {
    MissionIcon* icon = icons[i].get();
    if (!icon) continue;
    const int n = static_cast<int>(i);
    icon->gameObject->SetActive(n < rounds);
    // Also keeps the maps[i] access below within the level's rounds, and skips the cast when
    // normal is null, since rounds is then 0.
    if (n >= rounds) continue;
    icon->SetUp(n, 0, current);
    icon->SetIcon(Picture(KindOf(normal->maps[i].get()), n <= current));
    Place(i, rounds, width);
  }
  shownIcons = rounds;
  currentIcon = current;
  SetBar(width, rounds > 0 ? static_cast<float>(current) / static_cast<float>(rounds) : 0);
}

// The other levels of the group are not loaded, so their pictures are a guess; only the one
// being played shows what it holds.
void MissionProgressPanel::SetUpChallenge(int level, const LevelMap* map) {
  // Position within the group, from 0. If GroupSize were 5, level 7 would give 1. The second
  // remainder keeps the result from going negative: level 0 would give 4 rather than -1.
  const int current = ((level - 1) % GroupSize + GroupSize) % GroupSize;
  for (size_t i = 0; i < icons.size(); ++i) {
    MissionIcon* icon = icons[i].get();
    if (!icon) continue;
    const int n = static_cast<int>(i);
    icon->gameObject->SetActive(n < GroupSize);
    if (n >= GroupSize) continue;
    // Drawn anew on each SetUp, so the other stops may change their pictures between two openings.
    const int kind = n == current ? KindOf(map) : qm::Random::Range(0, 4);
    icon->SetIcon(Picture(kind, n <= current));
    icon->SetUp(n, 0, current);
    Place(i, GroupSize, FullWidth);
  }
  shownIcons = GroupSize;
  currentIcon = current;
  SetBar(FullWidth, static_cast<float>(current) / GroupSize);
}

// The stops sit evenly along the bar, the bar centred in the strip.
void MissionProgressPanel::Place(size_t i, int shown, int width) {
  auto* rect = icons[i]->gameObject->GetComponent<qm::RectTransform>();
  if (!rect || shown <= 0) return;
  const float w = static_cast<float>(width);
  // Each stop sits in the middle of its equal share. For width 400 and 4 stops, the first lands at
  // -200 + 400 * 0.5 / 4 = -150 and the last at 150.
  rect->anchoredPosition = {-w / 2 + w * (static_cast<float>(i) + 0.5f) / static_cast<float>(shown), rect->anchoredPosition.y};
}

void MissionProgressPanel::SetBar(int width, float fill) {
  // Both bars get the same size so that they overlay exactly, but only the front one is filled.
  for (qm::Image* bar : {backBar.get(), progressBarImg.get()})
    if (auto* rect = bar ? bar->gameObject->GetComponent<qm::RectTransform>() : nullptr)
      rect->sizeDelta = {static_cast<float>(width), static_cast<float>(BarHeight)};
  // The fill ends where the current stop's share begins: round index 1 of 4 fills 0.25, while that
  // stop's centre is at 0.375.
  if (progressBarImg) progressBarImg->fillAmount = fill;
}

}  // namespace quill
