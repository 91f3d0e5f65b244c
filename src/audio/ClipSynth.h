// The game's sound clips, synthesized at start-up since we ship no sound
// files. Mono 16-bit samples at a given rate. Clip names (an AudioSource's
// `clip` field; the list is clipNames() of platform/Audio.h):
//   "click"         the gameplay buttons' short tick (30 ms)
//   "button_click"  the menus' softer, lower tap (45 ms)
//   "crash"         a hit on a car, pole or wall (0.9 s noise burst and thump)
//   "siren"         the fire truck's wail, 2 s, loops without a seam
//   "music"         the level music, an 8 s arpeggio loop
//   "menu_music"    the menus' music, a calmer 9.6 s loop of pads and bells
//   "water"         the water jet's hiss, 2 s, loops without a seam
//   "engine"        the truck's diesel at idle, about 1 s, loops; played faster
//                   as the truck speeds up (AudioSource::pitch)
//   "skid"          tyres sliding, about 1 s, loops
//   "crackle"       a fire's roar and crackle, 2 s, loops
//   "explosion"     the hazard sensor's blast, 2.2 s
//   "punch"         the robot's fist landing, 0.25 s
//   "footstep"      one step of the robot, 0.22 s
//   "success"       the complete panel's jingle: a rising major arpeggio, 1.4 s
//   "failure"       the fail panel's sting: a falling minor line, 1.1 s
//   "blow_counted"  a blow or dose of water that counted: a bright ding, 0.35 s
//   "blow_missed"   a punch that counted nothing: a dull low buzz, 0.3 s
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace snow {

// Empty for an unknown name.
std::vector<int16_t> synthesizeClip(std::string_view name, int sampleRate);

}  // namespace snow
