// Builds each frame's DrawList within a phone's draw budget, keeping what it
// learnt about the scene between frames:
//   - With options.merge, static geometry is merged (the game's presenter
//     draws everything as instances instead, which sends fewer triangles): opaque renderers that nothing moves (no
//     rigid body or animator on them or above them) are gathered, the first
//     time they are seen live (at scene load, or when their level switches
//     on), into one world-space mesh per branch of the scene (the object
//     under a top object, as /Levels/L3 or /City/Pines) and ground cell,
//     with each renderer's material colour in its vertices.
//     A merged renderer that moves, changes material or mesh, or goes dark
//     while the rest of its batch stays live leaves the batch for good (the
//     batch is merged again without it) and draws on its own from then on;
//     a batch whose members are all dark (a level root switched off) is not
//     drawn, and goes when its objects are freed.
//   - What is left (moving objects: truck, robot, traffic, walkers, fires,
//     doors; see-through materials) stays one item a renderer; the GL
//     renderer draws repeats of a mesh as instances.
//   - View-frustum culling drops items and batches wholly outside the view
//     or wholly beyond the fog's end (they would draw in the clear colour
//     over the clear colour), so a culled frame shows what an unculled one
//     does.
//   - Round shapes take the detail their size on screen needs (Meshes.h):
//     an item by its own bounds, a batch by its largest round member at the
//     batch's nearest point.
//   - Items are sorted: opaque ones by mesh, detail and winding (one instanced draw
//     each), see-through ones far to near.
// Reads platform/ types only, so headless tests and benchmarks can run it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "render/DrawList.h"

namespace snow {

struct Material;
struct TypeInfo;

class SceneBatcher {
 public:
  SceneBatcher();
  ~SceneBatcher();

  struct Options {
    bool merge = true;  // off: every renderer is its own item
    bool cull = true;   // off: nothing is dropped for lying outside the view
    bool detail = true;  // off: round shapes always at their full detail
    // The target's height in pixels, for a shape's size on screen.
    float viewHeight = 720.0f;
    // Above 1 (low quality) coarser details come sooner (meshDetailFor).
    float detailBias = 1.0f;
    // Below 1 (low quality) the fog, and the draw distance with it, closes
    // in by this share.
    float drawDistance = 1.0f;
  };
  Options options;

  // The frame's list from `live` (the engine's live components, in hierarchy
  // order; `liveVersion` goes up whenever that list changes), with the
  // camera chosen as collectDrawList chooses it. `aspect` is the target's
  // width over height, for the culling.
  void collect(const std::vector<Component*>& live, uint64_t liveVersion, SceneObject* mainCamera, float aspect,
               DrawList& out);

  // What the last collect did, for tests and benchmarks.
  struct Counts {
    int batches = 0;       // merged meshes in the list
    int mergedRenderers = 0;  // renderers drawn through them
    int items = 0;         // renderers drawn on their own
    int culledItems = 0;
    int culledBatches = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  struct Member;
  struct Batch;
  enum class Kind : uint8_t { Other, Renderer, Camera, Light };
  Kind kindOf(Component* c);
  void relist(const std::vector<Component*>& live);
  void reset();
  int memberFor(MeshRenderer& r);
  bool mergeable(const MeshRenderer& r) const;
  void evict(int memberIndex);
  void rebuild(Batch& b);
  void mergePending();
  void prefetchRenderer(const std::pair<MeshRenderer*, int>& entry) const;

  std::unordered_map<const TypeInfo*, Kind> kinds_;
  std::vector<Member> members_;
  std::unordered_map<const MeshRenderer*, int> memberOf_;
  std::vector<Batch> batches_;
  // Batch by branch and ground cell.
  std::map<std::tuple<const SceneObject*, int, int>, int> batchAt_;
  // The live list as last classified (rebuilt when its version changes).
  uint64_t listedVersion_ = ~uint64_t{0};
  std::vector<std::pair<MeshRenderer*, int>> renderers_;  // with their member index
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<int> pending_;  // members seen for the first time, merged after this frame
  // The frame's item order, worked out once an item (kept for their capacity).
  struct SortKey {
    bool blended = false, flat = false, mirrored = false;
    float distance = 0.0f;  // of the origin from the camera
    uint32_t index = 0;     // in the list's items
  };
  std::vector<SortKey> sortKeys_;
  std::vector<DrawItem> sortedItems_;
  std::vector<MeshData> meshes_;  // per MeshKind, each detail in turn, model space
  std::vector<Vec3> meshCentre_;  // bounding sphere of each kind, model space
  std::vector<float> meshRadius_;
  std::vector<float> meshReach_;  // farthest vertex from the centre: a shape's radius on screen
  uint64_t frame_ = 0;
  Counts counts_;
};

}  // namespace snow
