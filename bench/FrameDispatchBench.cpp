// Frame dispatch: what one frame costs per behaviour whose update is empty,
// through Engine::frame, against a plain loop of the same virtual calls over
// the same objects. The engine calls a per-frame hook only on the types that
// override it, and these behaviours override update alone, so the fair
// plain loop is BM_PlainUpdateOnly (one update call each). The loop that
// also calls the inherited empty lateUpdate is kept for reference.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "platform/Audio.h"
#include "platform/AudioOutputNull.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/SettingsStoreNull.h"
#include "platform/System.h"
#include "platform/SystemNull.h"
#include "platform/TypeRegistry.h"

namespace snow {
namespace {

struct Empty : Behaviour {
  static void describe(TypeBuilder<Empty>&) {}
  void update() override { benchmark::ClobberMemory(); }
};

struct Services {
  Services() {
    types.add<Empty>("Empty");
    log.setStderr(false);
  }
  TypeRegistry types;
  Log log;
  SettingsStoreNull settings;
  SystemNull system;
  AudioOutputNull audio;
};

void BM_EngineFrame(benchmark::State& state) {
  Services s;
  Engine engine(s.types, s.log, s.settings, s.system, s.audio);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine.createObject("B").addComponent<Empty>();
  engine.frame(1.0 / 60.0);  // starts run in the first frame
  for (auto _ : state) engine.frame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000);

template <bool kWithLate>
void plainLoop(benchmark::State& state) {
  Services s;
  Engine engine(s.types, s.log, s.settings, s.system, s.audio);
  const int n = static_cast<int>(state.range(0));
  std::vector<Component*> list;
  for (int i = 0; i < n; ++i) list.push_back(engine.createObject("B").addComponent<Empty>());
  benchmark::DoNotOptimize(list.data());
  for (auto _ : state) {
    for (Component* c : list) c->update();
    if (kWithLate)
      for (Component* c : list) c->lateUpdate();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_PlainUpdateAndLate(benchmark::State& state) { plainLoop<true>(state); }
void BM_PlainUpdateOnly(benchmark::State& state) { plainLoop<false>(state); }
BENCHMARK(BM_PlainUpdateAndLate)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainUpdateOnly)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace snow
