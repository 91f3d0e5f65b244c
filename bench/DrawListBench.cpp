// The heaviest gameplay view's draw-list build (level 8 in play, the
// gameplay camera behind the truck): the batcher's frame list (merged static
// geometry kept, culling, sorting) against the plain one-item-a-renderer
// collectDrawList, with the size of what each hands the renderer.
#include <benchmark/benchmark.h>

#include "LevelWorld.h"
#include "render/DrawList.h"
#include "render/SceneBatcher.h"

namespace snow::bench {
namespace {

constexpr int kHeaviestLevel = 8;
constexpr float kAspect = 1280.0f / 720.0f;

void BM_BatchedDrawList(benchmark::State& state) {
  LevelWorld lw(kHeaviestLevel);
  Engine& engine = *lw.engine;
  SceneBatcher batcher;
  DrawList list;
  batcher.collect(engine.liveComponents(), engine.liveVersion(), engine.mainCamera(), kAspect, list);
  for (auto _ : state) {
    batcher.collect(engine.liveComponents(), engine.liveVersion(), engine.mainCamera(), kAspect, list);
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["batches"] = static_cast<double>(list.batches.size());
  state.counters["items"] = static_cast<double>(list.items.size());
  state.counters["culled"] = batcher.counts().culledItems + batcher.counts().culledBatches;
}
BENCHMARK(BM_BatchedDrawList)->Unit(benchmark::kMicrosecond);

void BM_PlainDrawList(benchmark::State& state) {
  LevelWorld lw(kHeaviestLevel);
  Engine& engine = *lw.engine;
  size_t items = 0;
  for (auto _ : state) {
    DrawList list = collectDrawList(engine.liveComponents(), engine.mainCamera());
    items = list.items.size();
    benchmark::DoNotOptimize(list.items.data());
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_PlainDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snow::bench
