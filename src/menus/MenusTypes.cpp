/*
 * Adds the menu behaviours to the type registry, each under a string equal to its class name.
 */
#include "menus/MenusTypes.h"

#include "menus/BgSoundController.h"
#include "menus/CharacterSelection.h"
#include "menus/LevelSelection.h"
#include "menus/LoadPlayer.h"
#include "menus/MainMenu.h"
#include "menus/PrivacyPolicy.h"
#include "menus/SelectVehicle.h"
#include "menus/SettingsPanel.h"
#include "menus/VehicleSelection.h"
#include "platform/TypeRegistry.h"

namespace snow {

// A new behaviour in menus/ needs its own line here. Renaming a class leaves its string unchanged,
// so data that uses the registered name is not affected by the C++ name alone.
void registerMenusTypes(TypeRegistry& types) {
  types.add<MainMenu>("MainMenu");
  types.add<BgSoundController>("BgSoundController");
  types.add<LevelSelection>("LevelSelection");
  types.add<CharacterSelection>("CharacterSelection");
  types.add<VehicleSelection>("VehicleSelection");
  types.add<SelectVehicle>("SelectVehicle");
  types.add<LoadPlayer>("LoadPlayer");
  types.add<PrivacyPolicy>("PrivacyPolicy");
  types.add<SettingsPanel>("SettingsPanel");
}

}  // namespace snow
