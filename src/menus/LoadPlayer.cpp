/*
 * Applies the chosen character to the scene once, at start, in one of two ways picked by
 * isMaterial. Both turn the number in GameConstants::activeCharacter into an index by subtracting
 * 1, and report through fail when the scene's lists do not cover it.
 */
#include "menus/LoadPlayer.h"

#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "state/GameConstants.h"

namespace snow {

namespace {
// The plain mesh renderer of an object: a skinned one is not it.
MeshRenderer* plainRenderer(const SceneObject& o) {
  // A SkinnedMeshRenderer is also a MeshRenderer, so the first cast alone would accept it; the
  // second cast rules it out. The first match in component order is returned.
  for (const auto& c : o.components()) {
    auto* r = dynamic_cast<MeshRenderer*>(c.get());
    if (r && !dynamic_cast<SkinnedMeshRenderer*>(r)) return r;
  }
  return nullptr;
}
}  // namespace

void LoadPlayer::describe(TypeBuilder<LoadPlayer>& t) {
  t.field("isMaterial", &LoadPlayer::isMaterial)
      .field("isSkinMesh", &LoadPlayer::isSkinMesh)
      .field("MaterialLayerNumber", &LoadPlayer::MaterialLayerNumber)
      .field("materialToRender", &LoadPlayer::materialToRender)
      .field("objectsToRender", &LoadPlayer::objectsToRender);
  t.op("loadObject", &LoadPlayer::loadObject).op("loadMaterial", &LoadPlayer::loadMaterial);
}

void LoadPlayer::fail(const std::string& what) {
  world().log().error("LoadPlayer on " + object().path() + ": " + what);
}

void LoadPlayer::start() {
  world().log().info("Start:character: " + std::to_string(GameConstants::activeCharacter));
  if (isMaterial)
    loadMaterial();
  else
    loadObject();
}

void LoadPlayer::loadObject() {
  // Everything is switched off before the index is checked, so a number without an object leaves
  // none of the list showing. An object listed for two characters still works, because the chosen
  // one is switched on last.
  for (SceneObject* o : objectsToRender)
    if (o) o->setActive(false);
  int index = GameConstants::activeCharacter - 1;
  if (index < 0 || index >= static_cast<int>(objectsToRender.size()) || !objectsToRender[index]) {
    fail("no object for character " + std::to_string(GameConstants::activeCharacter) + " (objectsToRender has " +
         std::to_string(objectsToRender.size()) + ")");
    return;
  }
  objectsToRender[index]->setActive(true);
}

void LoadPlayer::loadMaterial() {
  MeshRenderer* renderer =
      isSkinMesh ? static_cast<MeshRenderer*>(object().getComponent<SkinnedMeshRenderer>()) : plainRenderer(object());
  if (!renderer) {
    fail(isSkinMesh ? "no SkinnedMeshRenderer on this object" : "no MeshRenderer on this object");
    return;
  }
  // The list is read whole, one slot is replaced and the list is handed back, so the other slots
  // keep their materials. Both index checks come before that, so a failure leaves the renderer as
  // it was.
  mats = renderer->getMaterials();
  int index = GameConstants::activeCharacter - 1;
  if (index < 0 || index >= static_cast<int>(materialToRender.size())) {
    fail("no material for character " + std::to_string(GameConstants::activeCharacter) + " (materialToRender has " +
         std::to_string(materialToRender.size()) + ")");
    return;
  }
  if (MaterialLayerNumber < 0 || MaterialLayerNumber >= static_cast<int>(mats.size())) {
    fail("material slot " + std::to_string(MaterialLayerNumber) + " does not exist (the renderer has " +
         std::to_string(mats.size()) + ")");
    return;
  }
  // For example, character 2 with MaterialLayerNumber 0 puts materialToRender[1] into the first
  // slot.
  mats[MaterialLayerNumber] = materialToRender[index];
  renderer->setMaterials(mats);
}

}  // namespace snow
