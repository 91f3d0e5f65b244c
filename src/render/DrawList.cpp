/*
 * Turns live scene components into the plain data a frame is drawn from, and derives the matrices
 * and clip planes for that view. collectDrawList walks the components once, copying renderers and
 * lights into the list as it meets them, but writes the view and fog only after the walk, when the
 * choice of camera is settled. The smaller functions keep no state between calls and write only to
 * the list or item they are given.
 */
#include "render/DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace snow {

void addView(DrawList& list, const Camera& cam) {
  const SceneObject& o = cam.object();
  list.view.hasCamera = true;
  list.view.position = o.position();
  list.view.rotation = o.rotation();
  list.view.fieldOfView = cam.fieldOfView;
  list.view.nearClip = cam.nearClip;
  list.view.farClip = cam.farClip;
  list.view.clearColor = cam.clearColor;
  list.fog.color = Vec3(cam.clearColor);
  // Fog never reaches past the far plane: what is clipped is fully hazed.
  if (list.fog.end > cam.farClip) list.fog.end = cam.farClip;
  // Needs the clamped end: with the default 40 to 320 and a far plane of 30, the end becomes 30
  // and the start 15, so the fog keeps a span to ramp over.
  if (list.fog.start > list.fog.end) list.fog.start = list.fog.end * 0.5f;
}

uint32_t packNormal(Vec3 n) {
  const float len = glm::length(n);
  if (len > 0.0f) n /= len;
  auto bits = [](float v) {
    int q = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 511.0f));
    // Two's complement cut to 10 bits: -1 becomes -511, stored as 0x201. Without the mask a
    // negative value's high bits would spill into the neighbouring components.
    return static_cast<uint32_t>(q) & 0x3FFu;
  };
  return bits(n.x) | (bits(n.y) << 10) | (bits(n.z) << 20);
}

DrawItem drawItemOf(const MeshRenderer& r) {
  DrawItem item;
  item.mesh = meshKindFromName(r.mesh).value_or(MeshKind::Cube);
  item.model = r.object().localToWorld();
  colourOf(r, item);
  return item;
}

void colourOf(const MeshRenderer& r, DrawItem& item) {
  const std::vector<MaterialRef>& materials = r.getMaterials();
  if (!materials.empty() && materials.front()) {
    item.color = materials.front()->color;
    item.emission = materials.front()->emission;
  } else {
    item.color = Vec4(0.8f, 0.8f, 0.8f, 1.0f);  // no material: plain grey
    item.emission = 0.0f;
  }
}

bool addLight(DrawList& list, const Light& l) {
  LightItem item;
  item.kind = l.kind == 0 ? 0 : 1;
  // The limit holds per kind, so a full set of point lights does not keep out a directional one.
  int same = 0;
  for (const LightItem& other : list.lights) same += other.kind == item.kind ? 1 : 0;
  if (same >= (item.kind == 0 ? kMaxDirectionalLights : kMaxPointLights)) return false;
  item.position = l.object().position();
  item.direction = l.object().forward();
  item.color = Vec3(l.color) * l.intensity;
  item.range = l.range > 0.0f ? l.range : 0.001f;
  list.lights.push_back(item);
  return true;
}

DrawList collectDrawList(const std::vector<Component*>& live, SceneObject* mainCamera) {
  DrawList list;
  const Camera* chosen = nullptr;
  if (mainCamera) {
    Camera* c = mainCamera->getComponent<Camera>();
    if (c && c->isLive()) chosen = c;
  }
  for (Component* c : live) {
    if (!c->isLive()) continue;
    if (auto* r = dynamic_cast<MeshRenderer*>(c)) {
      if (!r->mesh.empty()) list.items.push_back(drawItemOf(*r));
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
      if (!chosen) chosen = cam;
    } else if (auto* l = dynamic_cast<Light*>(c)) {
      addLight(list, *l);
    }
  }
  if (chosen) addView(list, *chosen);
  return list;
}

glm::mat4 viewMatrix(const ViewSetup& view) {
  glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), view.position) * glm::mat4_cast(view.rotation);
  return glm::inverse(camToWorld);
}

glm::mat4 projectionMatrix(const ViewSetup& view, float aspect) {
  float nearClip = view.nearClip > 1e-4f ? view.nearClip : 1e-4f;
  // A far plane at or before the near one would make the depth range zero or reversed, so it moves
  // to one unit past it.
  float farClip = view.farClip > nearClip ? view.farClip : nearClip + 1.0f;
  return glm::perspectiveLH_NO(glm::radians(view.fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

std::array<Vec4, 6> clipPlanes(const glm::mat4& m) {
  // glm indexes the column first, so this gathers one row. The clip test x >= -w then reads as row
  // 3 plus row 0, dotted with the point, being at least 0.
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 rows[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                        row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  std::array<Vec4, 6> out;
  for (int i = 0; i < 6; ++i) {
    const float len = glm::length(Vec3(rows[i]));
    out[i] = len > 0.0f ? rows[i] / len : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  }
  return out;
}

}  // namespace snow
