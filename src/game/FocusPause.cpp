#include "game/FocusPause.h"

#include "engine/Engine.h"
#include "gameplay/GamePlayManager.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace snow {

bool pauseForBackground(Engine& engine) {
  // Time scale 0 means a pause, complete or fail panel already froze the
  // level: pausing again would stack the pause panel over a result.
  if (engine.clock().timeScale() <= 0.0) return false;
  for (Component* c : engine.liveComponents()) {
    auto* gpm = dynamic_cast<GamePlayManager*>(c);
    if (!gpm || !c->isLive()) continue;
    if (gpm->pausePanel && gpm->pausePanel->activeInHierarchy()) return false;
    gpm->pauseGame();
    engine.log().info("paused: the window went to the background");
    return true;
  }
  return false;
}

}  // namespace snow
