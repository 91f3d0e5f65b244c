/*
 * Looks up the tagged object once at start, then copies its position plus the offset on every
 * update.
 */
#include "effects/ObjectFollow.h"

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace snow {

void ObjectFollow::describe(TypeBuilder<ObjectFollow>& t) {
  t.field("m_sTagToFollow", &ObjectFollow::m_sTagToFollow).field("m_vOffset", &ObjectFollow::m_vOffset);
}

void ObjectFollow::start() {
  Go = world().findWithTag(m_sTagToFollow);
  if (!Go)
    world().log().error("GO with tag: " + m_sTagToFollow);
  else
    m_tTheirTrans = Go.get();
  m_tMyTrans = &object();
}

void ObjectFollow::update() {
  // Resolved anew each frame, since the followed object can be destroyed between updates.
  SceneObject* them = m_tTheirTrans.get();
  if (!Go || !them || !m_tMyTrans) return;
  m_tMyTrans->setPosition(them->position() + m_vOffset);
}

}  // namespace snow
