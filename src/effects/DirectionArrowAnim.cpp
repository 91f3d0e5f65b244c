/*
 * Three steps pass control round a ring, each lighting one part and queuing the next by its
 * registered name. At the default interval a full round takes 3 x 0.7 = 2.1 seconds.
 */
#include "effects/DirectionArrowAnim.h"

#include "platform/SceneObject.h"

namespace snow {

void DirectionArrowAnim::describe(TypeBuilder<DirectionArrowAnim>& t) {
  t.field("Arrows", &DirectionArrowAnim::Arrows).field("interval", &DirectionArrowAnim::interval);
  t.op("one", &DirectionArrowAnim::one).op("two", &DirectionArrowAnim::two).op("three", &DirectionArrowAnim::three);
  t.check([](const DirectionArrowAnim& d) {
    // A null among the first three is reported before a short list; later entries are not checked.
    for (size_t i = 0; i < d.Arrows.size() && i < 3; ++i)
      if (!d.Arrows[i]) return std::string("field Arrows: element ") + std::to_string(i) + " is null";
    return d.Arrows.size() < 3 ? std::string("field Arrows: needs at least three parts") : std::string();
  });
}

void DirectionArrowAnim::start() { one(); }

// Parts 0 to 2 in order, only `lit` on.
void DirectionArrowAnim::light(size_t lit) {
  // For lit = 1 this sets part 0 off, part 1 on and part 2 off.
  for (size_t i = 0; i < 3 && i < Arrows.size(); ++i)
    if (Arrows[i]) Arrows[i]->setActive(i == lit);
}

void DirectionArrowAnim::one() {
  light(0);
  invoke("two", interval);
}

void DirectionArrowAnim::two() {
  light(1);
  invoke("three", interval);
}

void DirectionArrowAnim::three() {
  light(2);
  invoke("one", interval);
}

}  // namespace snow
