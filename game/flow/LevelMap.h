#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Assets.h"
#include "engine/render/Sprite.h"

namespace quill {

class Character;

// The root of every level object and the base of every mode's map. Pieces of a level report
// to the selected map (an enemy died, the goal was reached, the hero died, a coin was
// destroyed); the map turns the first verdict into a win or a loss for the game controller.
class LevelMap : public qm::Component {
 public:
  int mission = 0;
  int missionLevel = 0;
  // The flat level index (0-based) for a normal-mode round; the level number otherwise.
  int level = -1;
  qm::ObjectRef<qm::GameObject> content;   // the live copy of the layout
  qm::ObjectRef<qm::GameObject> tempMap;   // the hidden authored layout; the first child if unset
  qm::ObjectRef<qm::GameObject> cloneMap;
  qm::ObjectRef<qm::GameObject> dynamicObj;
  qm::ObjectRef<qm::GameObject> dynamicContent;
  qm::ObjectRef<qm::GameObject> cloneDynamicObj;
  bool isAttached = false;
  qm::ObjectRef<Character> zoomInCharacter;
  qm::ObjectRef<Character> hero;
  qm::ObjectRef<LevelMap> next;
  bool isEnd = false;
  bool isInstantWin = false;
  bool isPrincess = false, isMonster = false, isHero = false, isTreasure = false, isFood = false;
  qm::AssetRef<qm::Sprite> bgSprite;
  std::string ambienceClip;
  bool isCoinDestroyed = false;
  int totalDestroyedCoin = 0;
  bool canPlaySFX = true;
  int t = 0;  // names the live copies: map0, map1, ...
  bool isInit = false;
  bool isFinished = false;

  // What a mode map may change.
  using qm::Component::OnDrag;  // the pointer drag stays reachable beside the pin drag
  virtual void OnDrag(qm::Component* pin);
  virtual void ShowHint();
  virtual void Attach(qm::GameObject* ignored);
  virtual void Init();
  virtual void Check();
  virtual void Finish();
  virtual void Lose();
  virtual void SetUp(int level);
  virtual void Show();

  // The level is lost at the fourth destroyed coin, once; the sound plays at most every 0.7 s.
  void DestroyCoin();
  void ResetPlaySFX() { canPlaySFX = true; }
  void Active();
  void Deactive();

 protected:
  // Destroys the live copies of a played round (content, dynamic content, clone) before the
  // next one is made; the map is no longer attached.
  void DestroyCopies();
  // A lost level's common ending: a life is already spent; after 1 s the game is over, unless
  // a skip bought meanwhile turns it into a win.
  qm::Routine DoEndLostLevel();
};

}  // namespace quill
