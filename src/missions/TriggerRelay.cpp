/*
 * Filters trigger entries by tag, by the once flag and by ancestry, then applies the freeze, the
 * object switches and the bindings in that fixed order.
 */
#include "missions/TriggerRelay.h"

#include "platform/Physics.h"
#include "platform/SceneObject.h"

namespace snow {

void TriggerRelay::describe(TypeBuilder<TriggerRelay>& t) {
  t.field("tag", &TriggerRelay::tag)
      .field("only", &TriggerRelay::only)
      .field("once", &TriggerRelay::once)
      .field("freezeBody", &TriggerRelay::freezeBody)
      .field("hide", &TriggerRelay::hide)
      .field("show", &TriggerRelay::show)
      .field("onEnter", &TriggerRelay::onEnter);
  t.check([](const TriggerRelay& r) -> std::string {
    for (const SceneObject* o : r.hide)
      if (!o) return "field hide: every element must name an object";
    for (const SceneObject* o : r.show)
      if (!o) return "field show: every element must name an object";
    return {};
  });
}

namespace {
// The root counts as within itself; running out of parents means false.
bool within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}
}  // namespace

void TriggerRelay::onTriggerEnter(SceneObject& other) {
  if (!other.compareTag(tag) || (once && fired_)) return;
  if (only && !within(&other, only)) return;
  // Set only after the filters, so a rejected entry does not use up a once relay, and before the
  // bindings, so an entry they cause finds it already fired.
  fired_ = true;
  if (freezeBody)
    if (auto* body = other.getComponentInParent<RigidBody>()) body->setKinematic(true);
  // Hiding comes first, so an object in both lists ends up active.
  for (SceneObject* o : hide) o->setActive(false);
  for (SceneObject* o : show) o->setActive(true);
  // Copy: a binding may change this relay (or load another scene).
  auto bindings = onEnter;
  // A binding lacking a target or operation is skipped and the rest still run.
  for (const auto& b : bindings)
    if (b.target && b.op) b.op->call(*b.target, b.arg);
}

}  // namespace snow
