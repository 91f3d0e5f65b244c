// The three chevrons of a direction arrow lit one after another, `interval`
// seconds each, as a chain of delayed calls "one" -> "two" -> "three" ->
// "one" on scaled time.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class SceneObject;

class DirectionArrowAnim : public Behaviour {
 public:
  static void describe(TypeBuilder<DirectionArrowAnim>& t);

  // The engine calls this once, before the first frame: starts the chain.
  void start() override;

  void one();
  void two();
  void three();

  std::vector<SceneObject*> Arrows;  // the three parts, entries 0 to 2
  float interval = 0.7f;             // seconds per step, read at each step

 private:
  void light(size_t lit);
};

}  // namespace snow
