// Makes its object show the chosen character (GameConstants::activeCharacter,
// from 1): either by switching on that character's object of
// `objectsToRender`, or by putting its material of `materialToRender` into
// slot `MaterialLayerNumber` of this object's (skinned) mesh renderer. A
// number or slot outside the arrays is logged as an error and changes
// nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class LoadPlayer : public Behaviour {
 public:
  static void describe(TypeBuilder<LoadPlayer>& t);

  // The engine calls this once, before the first frame.
  void start() override;

  void loadObject();
  void loadMaterial();

  bool isMaterial = false;
  bool isSkinMesh = false;
  int MaterialLayerNumber = 0;
  std::vector<MaterialRef> materialToRender;   // element n-1 for character n
  std::vector<SceneObject*> objectsToRender;   // element n-1 for character n
  std::vector<MaterialRef> mats;               // working copy of the renderer's list

 private:
  void fail(const std::string& what);
};

}  // namespace snow
