#include "render/SceneBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace snow {

namespace {

// Side of a ground cell of merged geometry, world units. Larger cells mean
// fewer draw calls, smaller ones tighter culling; a city block is ~40 units.
constexpr float kCellSize = 96.0f;

// A plane a*x + b*y + c*z + d = 0 with (a, b, c) of unit length; inside is
// where the expression is positive.
struct Plane {
  Vec3 normal;
  float d;
};

struct Frustum {
  Plane planes[6];
  Vec3 eye{0.0f};
  float fogEnd = 0.0f;  // nothing farther than this shows
  bool enabled = false;

  bool sphereOutside(Vec3 centre, float radius) const {
    if (!enabled) return false;
    for (const Plane& p : planes)
      if (glm::dot(p.normal, centre) + p.d < -radius) return true;
    return glm::length(centre - eye) - radius > fogEnd;
  }
  bool boxOutside(Vec3 lo, Vec3 hi) const {
    if (!enabled) return false;
    for (const Plane& p : planes) {
      Vec3 far(p.normal.x >= 0 ? hi.x : lo.x, p.normal.y >= 0 ? hi.y : lo.y, p.normal.z >= 0 ? hi.z : lo.z);
      if (glm::dot(p.normal, far) + p.d < 0.0f) return true;
    }
    Vec3 nearest = glm::clamp(eye, lo, hi);
    return glm::length(nearest - eye) > fogEnd;
  }
};

// The six planes of a view-projection matrix (clip space -w..w on each axis).
Frustum frustumOf(const DrawList& list, float aspect) {
  Frustum f;
  const std::array<Vec4, 6> planes = clipPlanes(projectionMatrix(list.view, aspect) * viewMatrix(list.view));
  // A hair of slack, so rounding never drops what touches the edge.
  for (int i = 0; i < 6; ++i) f.planes[i] = Plane{Vec3(planes[i]), planes[i].w + 1e-3f};
  f.eye = list.view.position;
  f.fogEnd = list.fog.end * 1.001f + 1e-3f;
  f.enabled = true;
  return f;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool isOpaque(const Material* m) { return m && m->color.a >= 0.999f; }

const Material* firstMaterial(const MeshRenderer& r) {
  return r.materials.empty() ? nullptr : r.materials.front().get();
}

}  // namespace

struct SceneBatcher::Member {
  MeshRenderer* renderer = nullptr;
  SceneObject* object = nullptr;
  std::weak_ptr<const int> life;  // expires with the object (scene change)
  bool candidate = false;         // nothing moves it, as far as can be told
  bool loose = false;             // left a batch: draws on its own for good
  bool queued = false;            // waiting in pending_
  int batch = -1;
  // What it was merged with; any change takes it out of its batch.
  uint64_t version = 0;
  const Material* material = nullptr;
  std::string mesh;
  uint64_t seenFrame = 0;
  // Drawn on its own: its shape and bounds as last worked out, kept while
  // its transform's version and its mesh name stand (most of a level
  // stands still, and this was most of a frame's collecting). An unknown
  // mesh name (drawn as a cube) is looked up again each frame.
  bool placed = false;
  MeshKind kind = MeshKind::Cube;
  uint64_t placedVersion = 0;
  Vec3 centre{0.0f};  // of its bounding sphere, world space
  float scale = 1.0f;  // its largest axis
};

struct SceneBatcher::Batch {
  std::vector<int> members;
  std::shared_ptr<MergedMesh> mesh;
  int seen = 0;  // members seen live in this frame
  bool dirty = false;
};

SceneBatcher::SceneBatcher() {
  for (int k = 0; k < kMeshKindCount; ++k) {
    for (int d = 0; d < kMeshDetailCount; ++d) meshes_.push_back(makeMesh(static_cast<MeshKind>(k), d));
    Vec3 lo(1e30f), hi(-1e30f);
    for (const Vec3& p : meshes_[static_cast<size_t>(k) * kMeshDetailCount].positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    meshCentre_.push_back((lo + hi) * 0.5f);
    meshRadius_.push_back(glm::length(hi - lo) * 0.5f);
    float reach = 0.0f;
    for (const Vec3& p : meshes_[static_cast<size_t>(k) * kMeshDetailCount].positions)
      reach = std::max(reach, glm::length(p - meshCentre_.back()));
    meshReach_.push_back(reach);
  }
}

SceneBatcher::~SceneBatcher() = default;

SceneBatcher::Kind SceneBatcher::kindOf(Component* c) {
  const TypeInfo* t = c->typeInfo();
  if (t) {
    auto it = kinds_.find(t);
    if (it != kinds_.end()) return it->second;
  }
  Kind k = dynamic_cast<MeshRenderer*>(c) ? Kind::Renderer
           : dynamic_cast<Camera*>(c)     ? Kind::Camera
           : dynamic_cast<Light*>(c)      ? Kind::Light
                                          : Kind::Other;
  if (t) kinds_.emplace(t, k);
  return k;
}

void SceneBatcher::reset() {
  members_.clear();
  memberOf_.clear();
  batches_.clear();
  batchAt_.clear();
  pending_.clear();
}

bool SceneBatcher::mergeable(const MeshRenderer& r) const {
  if (dynamic_cast<const SkinnedMeshRenderer*>(&r)) return false;  // follows its bones
  for (const SceneObject* o = &r.object(); o; o = o->parent())
    if (o->getComponent<RigidBody>() || o->getComponent<Animator>()) return false;
  return true;
}

int SceneBatcher::memberFor(MeshRenderer& r) {
  auto it = memberOf_.find(&r);
  if (it != memberOf_.end()) return it->second;
  Member m;
  m.renderer = &r;
  m.object = &r.object();
  m.life = r.object().lifeToken();
  m.candidate = mergeable(r);
  members_.push_back(std::move(m));
  int index = static_cast<int>(members_.size()) - 1;
  memberOf_.emplace(&r, index);
  return index;
}

void SceneBatcher::relist(const std::vector<Component*>& live) {
  // Objects freed since (a scene change, a destroyed prop): their renderers'
  // memory may already hold new ones. Everything is merged afresh.
  for (const Member& m : members_) {
    if (m.life.expired()) {
      reset();
      break;
    }
  }
  renderers_.clear();
  cameras_.clear();
  lights_.clear();
  for (Component* c : live) {
    switch (kindOf(c)) {
      case Kind::Renderer: {
        auto* r = static_cast<MeshRenderer*>(c);
        renderers_.emplace_back(r, memberFor(*r));
        break;
      }
      case Kind::Camera:
        cameras_.push_back(static_cast<Camera*>(c));
        break;
      case Kind::Light:
        lights_.push_back(static_cast<Light*>(c));
        break;
      case Kind::Other:
        break;
    }
  }
}

void SceneBatcher::evict(int index) {
  Member& m = members_[index];
  if (m.batch >= 0) batches_[m.batch].dirty = true;
  m.batch = -1;
  m.loose = true;
}

void SceneBatcher::rebuild(Batch& b) {
  const int self = static_cast<int>(&b - batches_.data());
  b.members.erase(std::remove_if(b.members.begin(), b.members.end(),
                                 [&](int i) { return members_[i].batch != self; }),
                  b.members.end());
  b.dirty = false;
  if (b.members.empty()) {
    b.mesh.reset();
    return;
  }
  auto mesh = std::make_shared<MergedMesh>();
  Vec3 lo(1e30f), hi(-1e30f);
  std::vector<uint32_t> detailIndices[kMeshDetailCount];
  for (int i : b.members) {
    Member& m = members_[i];
    const MeshKind kind = meshKindFromName(m.renderer->mesh).value_or(MeshKind::Cube);
    const glm::mat4& model = m.object->localToWorld();
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const Material* material = firstMaterial(*m.renderer);
    const Vec4 c = material->color;
    const float e = material->emission;
    const bool round = meshHasDetail(kind);
    if (round) {
      float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      mesh->roundRadius = std::max(mesh->roundRadius, meshReach_[static_cast<int>(kind)] * scale);
    }
    uint32_t base = 0;
    for (int d = 0; d < kMeshDetailCount; ++d) {
      const MeshData& md = meshes_[static_cast<size_t>(kind) * kMeshDetailCount + static_cast<size_t>(d)];
      // A shape of one detail only shares its vertices between the details.
      if (d == 0 || round) {
        base = static_cast<uint32_t>(mesh->vertices.size());
        for (size_t v = 0; v < md.positions.size(); ++v) {
          Vec3 p(model * Vec4(md.positions[v], 1.0f));
          MergedVertex out;
          out.x = p.x;
          out.y = p.y;
          out.z = p.z;
          out.normal = packNormal(normalMatrix * md.normals[v]);
          for (int k = 0; k < 4; ++k) out.rgba[k] = toByte(c[k]);
          out.emission = toByte(e);
          mesh->vertices.push_back(out);
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
      }
      // A mirrored placement turns the winding inside out: it is turned back.
      std::vector<uint32_t>& out = detailIndices[d];
      for (size_t t = 0; t + 2 < md.indices.size(); t += 3) {
        out.push_back(base + md.indices[t]);
        out.push_back(base + md.indices[t + (mirrored ? 2 : 1)]);
        out.push_back(base + md.indices[t + (mirrored ? 1 : 2)]);
      }
    }
    m.version = m.object->transformVersion();
    m.material = material;
    m.mesh = m.renderer->mesh;
  }
  for (int d = 0; d < kMeshDetailCount; ++d) {
    mesh->firstIndex[d] = mesh->indices.size();
    mesh->indexCount[d] = detailIndices[d].size();
    mesh->indices.insert(mesh->indices.end(), detailIndices[d].begin(), detailIndices[d].end());
  }
  mesh->boundsMin = lo;
  mesh->boundsMax = hi;
  mesh->triangles = mesh->indexCount[0] / 3;
  b.mesh = std::move(mesh);
}

void SceneBatcher::mergePending() {
  std::vector<int> touched;
  for (int i : pending_) {
    Member& m = members_[i];
    m.queued = false;
    if (m.batch >= 0 || m.loose || !m.renderer->isLive()) continue;
    const Material* material = firstMaterial(*m.renderer);
    if (!isOpaque(material)) continue;
    // The branch: the object right under the top one (a level's root, a
    // district of the city), so a branch switched off takes its batches.
    const SceneObject* branch = m.object;
    while (branch->parent() && branch->parent()->parent()) branch = branch->parent();
    Vec3 p = m.object->position();
    auto key = std::make_tuple(branch, static_cast<int>(std::floor(p.x / kCellSize)),
                               static_cast<int>(std::floor(p.z / kCellSize)));
    auto [it, added] = batchAt_.emplace(key, static_cast<int>(batches_.size()));
    if (added) batches_.emplace_back();
    Batch& b = batches_[it->second];
    b.members.push_back(i);
    b.dirty = true;
    m.batch = it->second;
    touched.push_back(it->second);
  }
  pending_.clear();
  for (int bi : touched)
    if (batches_[bi].dirty) rebuild(batches_[bi]);
}

// Starts loading what the loop of collect() reads first of a renderer (its
// flags and its mesh name, in its first two cache lines) and of its object
// (its first line, and the line of its world matrix three lines in).
// Wider nets did worse: more lines asked for than the loop had time for.
void SceneBatcher::prefetchRenderer(const std::pair<MeshRenderer*, int>& entry) const {
#if defined(__GNUC__) || defined(__clang__)
  const char* renderer = reinterpret_cast<const char*>(entry.first);
  __builtin_prefetch(renderer);
  __builtin_prefetch(renderer + 64);
  const char* object = reinterpret_cast<const char*>(members_[static_cast<size_t>(entry.second)].object);
  __builtin_prefetch(object);
  __builtin_prefetch(object + 192);
#else
  (void)entry;
#endif
}

void SceneBatcher::collect(const std::vector<Component*>& live, uint64_t liveVersion, SceneObject* mainCamera,
                           float aspect, DrawList& out) {
  out.batches.clear();
  out.items.clear();
  out.lights.clear();
  out.view = ViewSetup{};
  out.fog = FogSetup{};
  out.ambient = DrawList{}.ambient;
  if (liveVersion != listedVersion_) {
    listedVersion_ = liveVersion;
    relist(live);
  }
  ++frame_;
  counts_ = Counts{};

  const Camera* chosen = nullptr;
  if (mainCamera) {
    Camera* c = mainCamera->getComponent<Camera>();
    if (c && c->isLive()) chosen = c;
  }
  for (Camera* c : cameras_) {
    if (chosen) break;
    if (c->isLive()) chosen = c;
  }
  for (Light* l : lights_)
    if (l->isLive()) addLight(out, *l);
  if (chosen) addView(out, *chosen);
  // The draw distance: the fog closes in with it, so what is dropped beyond
  // it has faded into the clear colour already.
  if (options.drawDistance < 1.0f) {
    out.fog.start *= options.drawDistance;
    out.fog.end *= options.drawDistance;
  }
  Frustum frustum;
  if (options.cull && out.view.hasCamera) frustum = frustumOf(out, aspect);
  // Pixels a unit of world spans on screen at a distance of one unit.
  const float pixelsPerUnit =
      options.viewHeight * 0.5f / std::tan(glm::radians(std::max(out.view.fieldOfView, 1.0f)) * 0.5f);
  auto detailAt = [&](float radius, float distance) {
    if (!options.detail || radius <= 0.0f) return 0;
    if (distance <= radius) return 0;
    return meshDetailFor(radius * pixelsPerUnit / distance, options.detailBias);
  };

  // The renderers and their objects lie all over the heap: each one's first
  // look missed the cache. Asked for a few renderers ahead, they are there
  // when their turn comes (level 8: 0.45 to 0.33 ms a frame).
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (i + kAhead < renderers_.size()) prefetchRenderer(renderers_[i + kAhead]);
    auto& [r, index] = renderers_[i];
    if (!r->isLive() || r->mesh.empty()) continue;
    Member& m = members_[index];
    if (m.batch >= 0) {
      if (m.object->transformVersion() == m.version && firstMaterial(*r) == m.material && r->mesh == m.mesh) {
        m.seenFrame = frame_;
        ++batches_[m.batch].seen;
        continue;
      }
      evict(index);  // moved or changed: on its own from now on
    } else if (options.merge && m.candidate && !m.loose && !m.queued) {
      m.queued = true;
      pending_.push_back(index);
    }
    // The world matrix itself the object keeps while it stands.
    const glm::mat4& model = m.object->localToWorld();
    if (!m.placed || m.placedVersion != m.object->transformVersion() || r->mesh != meshKindName(m.kind)) {
      m.kind = meshKindFromName(r->mesh).value_or(MeshKind::Cube);
      m.placedVersion = m.object->transformVersion();
      m.centre = Vec3(model * Vec4(meshCentre_[static_cast<int>(m.kind)], 1.0f));
      m.scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      m.placed = true;
    }
    const int k = static_cast<int>(m.kind);
    if (frustum.sphereOutside(m.centre, meshRadius_[k] * m.scale)) {
      ++counts_.culledItems;
      continue;
    }
    DrawItem& item = out.items.emplace_back();
    item.mesh = m.kind;
    item.model = model;
    colourOf(*r, item);
    if (meshHasDetail(item.mesh)) item.detail = detailAt(meshReach_[k] * m.scale, glm::length(m.centre - out.view.position));
  }

  for (size_t bi = 0; bi < batches_.size(); ++bi) {
    Batch& b = batches_[bi];
    const int seen = b.seen;
    b.seen = 0;
    if (b.members.empty() || (seen == 0 && !b.dirty)) continue;  // gone, or its branch is off
    if (b.dirty || seen < static_cast<int>(b.members.size())) {
      // Members that went dark while the rest stayed live leave for good.
      for (int i : b.members)
        if (members_[i].batch == static_cast<int>(bi) && members_[i].seenFrame != frame_) evict(i);
      rebuild(b);
      if (b.members.empty()) continue;
    }
    if (frustum.boxOutside(b.mesh->boundsMin, b.mesh->boundsMax)) {
      ++counts_.culledBatches;
      continue;
    }
    const float nearest = glm::length(glm::clamp(out.view.position, b.mesh->boundsMin, b.mesh->boundsMax) - out.view.position);
    out.batches.push_back(BatchItem{b.mesh, detailAt(b.mesh->roundRadius, nearest)});
    counts_.mergedRenderers += static_cast<int>(b.members.size());
  }
  mergePending();

  // Opaque items by mesh and winding (one instanced draw a run), near to far
  // within a run, the flat ones (ground, roads, pavements: a slab twenty
  // times wider than thick) after the rest, as what stands on them hides
  // much of them; see-through ones after them, far to near. Batches near to
  // far.
  // Each item's sort key is worked out once, not at every comparison.
  const Vec3 eye = out.view.position;
  sortKeys_.clear();
  for (size_t i = 0; i < out.items.size(); ++i) {
    const DrawItem& d = out.items[i];
    float axis[3] = {glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])), glm::length(Vec3(d.model[2]))};
    std::sort(axis, axis + 3);
    SortKey key;
    key.blended = d.color.a < 0.999f;
    key.flat = axis[0] * axis[0] * 400.0f < axis[1] * axis[2];
    key.mirrored = glm::determinant(glm::mat3(d.model)) < 0.0f;
    key.distance = glm::length(Vec3(d.model[3]) - eye);
    key.index = static_cast<uint32_t>(i);
    sortKeys_.push_back(key);
  }
  std::stable_sort(sortKeys_.begin(), sortKeys_.end(), [&](const SortKey& ka, const SortKey& kb) {
    if (ka.blended != kb.blended) return kb.blended;
    if (ka.blended) return ka.distance > kb.distance;
    if (ka.flat != kb.flat) return kb.flat;
    const DrawItem& a = out.items[ka.index];
    const DrawItem& b = out.items[kb.index];
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.detail != b.detail) return a.detail < b.detail;
    if (ka.mirrored != kb.mirrored) return kb.mirrored;
    // Near first within a run, so the depth test spares what lies behind.
    return ka.distance < kb.distance;
  });
  sortedItems_.clear();
  for (const SortKey& key : sortKeys_) sortedItems_.push_back(out.items[key.index]);
  out.items.swap(sortedItems_);
  auto boxDistance = [&](const BatchItem& b) {
    return glm::length(glm::clamp(eye, b.mesh->boundsMin, b.mesh->boundsMax) - eye);
  };
  // Flat batches (ground, roads) lie under everything else: drawn after it,
  // smallest first, the depth test spares their hidden fragments.
  auto flatArea = [](const BatchItem& b) {
    Vec3 size = b.mesh->boundsMax - b.mesh->boundsMin;
    float area = size.x * size.z;
    return size.y * size.y * 400.0f < area ? area : 0.0f;
  };
  std::sort(out.batches.begin(), out.batches.end(), [&](const BatchItem& a, const BatchItem& b) {
    float fa = flatArea(a), fb = flatArea(b);
    if (fa != fb) return fa < fb;
    return boxDistance(a) < boxDistance(b);
  });
  counts_.batches = static_cast<int>(out.batches.size());
  counts_.items = static_cast<int>(out.items.size());
}

}  // namespace snow
