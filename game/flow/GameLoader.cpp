#include "game/flow/GameLoader.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SceneLoadOperation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadingScreen.h"

namespace quill {
QM_FIELDS(GameLoader, text, loadingBar, anim, sceneToLoad, loadingKey)

namespace {
constexpr float kBeforeLoad = 0.1f;
constexpr float kLoadedShare = 0.9f;
constexpr float kFullBarTime = 0.3f;
}  // namespace

void GameLoader::Start() {
  StartCoroutine(DoLabel());
  StartCoroutine(DoLoad());
  if (qm::SkeletonAnimation* logo = anim.get(); logo && logo->state()) {
    logo->state()->SetAnimation(0, "logo", false);
    logo->state()->AddAnimation(0, "logo_idle", true, 0);
  }
}

qm::Routine GameLoader::DoLabel() {
  const std::string word = qm::Localization::Default().Get(loadingKey);
  // The same dots, at the same pace, as the loading screen the game scene shows next.
  for (int step = 0; enabled(); ++step) {
    const float shown = (static_cast<float>(step) + 0.5f) * LoadingScreen::DotTime;
    if (qm::Text* label = text.get()) label->SetText(LoadingScreen::Label(word, shown));
    co_await qm::WaitForSeconds(LoadingScreen::DotTime);
  }
}

qm::Routine GameLoader::DoLoad() {
  co_await qm::WaitForSeconds(kBeforeLoad);
  loading = qm::SceneLoadOperation::Start(sceneToLoad);
  loading->allowSceneActivation = false;
  // The bar is only there to be watched: a frame per prefab file would be time the player waits.
  loading->isReadInOneFrame = true;
  if (qm::Image* bar = loadingBar.get()) bar->fillAmount = 0;
  while (loading->progress() < kLoadedShare) {
    if (loading->isFailed()) {
      qm::Log::Error("loading: the game scene " + sceneToLoad + " could not be loaded");
      co_return;
    }
    if (qm::Image* bar = loadingBar.get()) bar->fillAmount = loading->progress();
    co_await qm::NextFrame();
  }
  if (qm::Image* bar = loadingBar.get()) bar->fillAmount = 1;
  co_await qm::WaitForSeconds(kFullBarTime);
  loading->allowSceneActivation = true;
}

}  // namespace quill
