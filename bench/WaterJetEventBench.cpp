// A water jet's reports: 2,000 particle-collision events on one burning
// object in a step (what a jet of that rate would raise), through the
// engine's event entry point, against the same 2,000 virtual calls made
// straight on the object's live components. The entry point walks the
// object's components in place (no copy of the list, no allocation).
#include <benchmark/benchmark.h>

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

constexpr int kReports = 2000;

struct Hits : Behaviour {
  static void describe(TypeBuilder<Hits>&) {}
  void onParticleCollision(SceneObject&) override { ++count; }
  int count = 0;
};
// A burning object carries more than the one listener.
struct Other : Behaviour {
  static void describe(TypeBuilder<Other>&) {}
};

struct Scene {
  Scene() {
    types.add<Hits>("Hits");
    types.add<Other>("Other");
    log.setStderr(false);
    engine = std::make_unique<Engine>(types, log, settings, system, audio);
    fire = &engine->createObject("Fire");
    fire->addComponent<Other>();
    hits = fire->addComponent<Hits>();
    fire->addComponent<Other>();
    jet = &engine->createObject("Jet");
    engine->frame(1.0 / 60.0);
  }
  TypeRegistry types;
  Log log;
  SettingsStoreNull settings;
  SystemNull system;
  AudioOutputNull audio;
  std::unique_ptr<Engine> engine;
  SceneObject* fire = nullptr;
  SceneObject* jet = nullptr;
  Hits* hits = nullptr;
};

void BM_JetReportsThroughTheEngine(benchmark::State& state) {
  Scene s;
  for (auto _ : state)
    for (int i = 0; i < kReports; ++i) s.engine->raiseParticleCollision(*s.fire, *s.jet);
  benchmark::DoNotOptimize(s.hits->count);
}
BENCHMARK(BM_JetReportsThroughTheEngine)->Unit(benchmark::kMicrosecond);

void BM_JetReportsBare(benchmark::State& state) {
  Scene s;
  std::vector<Component*> live;
  for (const auto& c : s.fire->components()) live.push_back(c.get());
  benchmark::DoNotOptimize(live.data());
  for (auto _ : state)
    for (int i = 0; i < kReports; ++i)
      for (Component* c : live)
        if (c->isLive()) c->onParticleCollision(*s.jet);
  benchmark::DoNotOptimize(s.hits->count);
}
BENCHMARK(BM_JetReportsBare)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snow
