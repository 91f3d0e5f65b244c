/*
 * Runs a list of bound operations when one chosen physics event reaches the object, and refuses at
 * load an unknown event name or an empty binding list.
 */
#include "platform/EventRelay.h"

#include "platform/SceneObject.h"

namespace snow {

namespace {
const char* const kEvents[] = {"particleCollision", "triggerEnter", "triggerExit", "contactBegin"};
}  // namespace

void EventRelay::describe(TypeBuilder<EventRelay>& t) {
  t.field("event", &EventRelay::event).field("otherTag", &EventRelay::otherTag).field("onEvent", &EventRelay::onEvent);
  t.check([](const EventRelay& r) -> std::string {
    for (const char* e : kEvents)
      if (r.event == e) return r.onEvent.empty() ? "field onEvent: a relay needs at least one binding" : "";
    return "field event: no event named " + r.event +
           " (particleCollision, triggerEnter, triggerExit or contactBegin)";
  });
}

void EventRelay::relay(const char* name, SceneObject& other) {
  // An empty otherTag lets every object through.
  if (event != name || (!otherTag.empty() && !other.compareTag(otherTag))) return;
  // Copy: a binding may change the scene (and with it this relay).
  auto bindings = onEvent;
  // Bindings run in list order; one with a null target or operation is skipped and the rest still
  // run.
  for (const auto& b : bindings)
    if (b.target && b.op) b.op->call(*b.target, b.arg);
}

}  // namespace snow
