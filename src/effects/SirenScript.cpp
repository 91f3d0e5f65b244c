/*
 * Four steps each set all four lamps and then queue the next step by its registered name, the last
 * one returning to the first. Every step gives the full pattern, so none depends on what the
 * previous one left lit.
 */
#include "effects/SirenScript.h"

#include "platform/SceneObject.h"

namespace snow {

void SirenScript::describe(TypeBuilder<SirenScript>& t) {
  t.field("siren", &SirenScript::siren);
  t.op("first", &SirenScript::first)
      .op("second", &SirenScript::second)
      .op("third", &SirenScript::third)
      .op("fourth", &SirenScript::fourth);
  // Nulls are reported before length: two lamps with the second null gives the message for element
  // 1.
  t.check([](const SirenScript& s) {
    for (size_t i = 0; i < s.siren.size() && i < 4; ++i)
      if (!s.siren[i]) return std::string("field siren: element ") + std::to_string(i) + " is null";
    return s.siren.size() < 4 ? std::string("field siren: needs at least four lamps") : std::string();
  });
}

void SirenScript::start() { first(); }

void SirenScript::setLamps(bool l0, bool l1, bool l2, bool l3) {
  const bool on[4] = {l0, l1, l2, l3};
  // Lamps past the fourth are left alone, and a short list or null entry is skipped.
  for (size_t i = 0; i < 4 && i < siren.size(); ++i)
    if (siren[i]) siren[i]->setActive(on[i]);
}

// Lamp 0 alone, lamps 0 and 1, lamp 2 alone, lamps 2 and 3: 0.4 s a cycle.
void SirenScript::first() {
  setLamps(true, false, false, false);
  invoke("second", kPhaseSeconds);
}

void SirenScript::second() {
  setLamps(true, true, false, false);
  invoke("third", kPhaseSeconds);
}

void SirenScript::third() {
  setLamps(false, false, true, false);
  invoke("fourth", kPhaseSeconds);
}

void SirenScript::fourth() {
  setLamps(false, false, true, true);
  invoke("first", kPhaseSeconds);
}

}  // namespace snow
