// What the program does when its window goes to the background (focus lost,
// minimised, the phone's app switcher): during play in the gameplay scene
// the game opens its own pause panel through GamePlayManager::pauseGame, as
// a phone game does; returning leaves it paused until the player resumes.
// Menus, and a level already frozen on a panel, are left as they are.
// Called by the windowed run loop and by tests; depends on the engine only.
#pragma once

namespace snow {

class Engine;

// Returns whether it paused the game.
bool pauseForBackground(Engine& engine);

}  // namespace snow
