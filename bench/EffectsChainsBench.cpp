// Per-frame cost and allocations of the blinking chains (siren, arrow,
// blinker) and the cameras once they run: a scene with 50 of each chain and
// one of each camera, stepped at 1/60 s. Allocations are counted with a
// replaced operator new and reported per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/Engine.h"
#include "game/GameTypes.h"
#include "platform/Audio.h"
#include "platform/AudioOutputNull.h"
#include "platform/Log.h"
#include "platform/SettingsStoreNull.h"
#include "platform/System.h"
#include "platform/SystemNull.h"
#include "platform/TypeRegistry.h"

namespace {
std::atomic<long> gAllocations{0};
}

// The replaced pair allocates with malloc and frees with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

std::string effectsScene(int copies, bool blinkers) {
  std::string objects;
  for (int i = 0; i < copies; ++i) {
    std::string n = std::to_string(i);
    objects += R"({"name": "Siren)" + n + R"(", "components": [{"type": "SirenScript", "siren": ["/Siren)" + n +
               "/L0\", \"/Siren" + n + "/L1\", \"/Siren" + n + "/L2\", \"/Siren" + n + R"(/L3"]}],
        "children": [{"name": "L0"}, {"name": "L1"}, {"name": "L2"}, {"name": "L3"}]},)";
    objects += R"({"name": "Arrow)" + n + R"(", "components": [{"type": "DirectionArrowAnim", "Arrows": ["/Arrow)" +
               n + "/A0\", \"/Arrow" + n + "/A1\", \"/Arrow" + n + R"(/A2"]}],
        "children": [{"name": "A0"}, {"name": "A1"}, {"name": "A2"}]},)";
    if (blinkers)
      objects += R"({"name": "Car)" + n + R"(", "components": [{"type": "BackLightsEffect", "frequency": 0.25,
        "firstLights": ["/Car)" + n + R"(/F"], "secondLights": ["/Car)" + n + R"(/S"]}],
        "children": [{"name": "F", "components": [{"type": "Light"}]}, {"name": "S", "components": [{"type": "Light"}]}]},)";
  }
  objects += R"({"name": "Target", "position": [0, 0, 5]},
    {"name": "Orbit", "components": [{"type": "OrbitCam", "target": "/Target"}]},
    {"name": "Follow", "components": [{"type": "SmoothFollowCam", "target": "/Target"}]},
    {"name": "Rotate", "components": [{"type": "CameraRotate", "targetObject": "/Target"}]},
    {"name": "Circler", "components": [{"type": "RotateAround", "target": "/Target"}]})";
  return R"({"objects": [)" + objects + "]}";
}

void BM_EffectsAndCamerasFrame(benchmark::State& state) {
  snow::TypeRegistry types;
  snow::registerAllTypes(types);
  snow::Log log;
  log.setStderr(false);
  snow::SettingsStoreNull settings;
  snow::SystemNull system;
  snow::AudioOutputNull audio;
  snow::Engine engine(types, log, settings, system, audio);
  engine.addSceneSource("Bench", effectsScene(static_cast<int>(state.range(0)), state.range(1) != 0));
  engine.loadSceneNow("Bench");
  // Warm up: starts run and every chain and the scheduler reach their size.
  engine.runFor(2.0);
  long before = gAllocations.load();
  long frames = 0;
  for (auto _ : state) {
    engine.frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames));
}
// Args: copies of each chain; whether the blinkers (lights carried by
// objects with a component) are in.
BENCHMARK(BM_EffectsAndCamerasFrame)->Args({50, 0})->Args({50, 1});

}  // namespace
