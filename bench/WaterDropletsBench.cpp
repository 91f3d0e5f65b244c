// The water jets' droplets: one fixed step (move, ray along the path, hits)
// for 2,000 live droplets in a city of boxes like a level's (a ground slab
// and a grid of buildings), the droplets in the streets between them. The
// budget is 1 ms a step on one core. A second case sprays every droplet into
// a wall: every droplet hits in its first step and is replaced, untimed.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "physics/WaterDroplets.h"

namespace snow {
namespace {

struct City {
  explicit City(int blocks) {
    world = std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &config);
    add(btVector3(350, 0.5f, 350), btVector3(0, -0.5f, 0));
    for (int i = 0; i < blocks; ++i)
      for (int k = 0; k < blocks; ++k)
        add(btVector3(6, 8, 6), btVector3(-200.0f + i * 20.0f, 8, -200.0f + k * 20.0f));
  }
  ~City() {
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }
  void add(btVector3 half, btVector3 at) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world->addCollisionObject(o.get());
    objects.push_back(std::move(o));
  }
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  std::unique_ptr<btCollisionWorld> world;
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
};

constexpr float kStep = 1.0f / 60.0f;

// Stands for the jet's object: droplets of a jet that is gone are dropped.
const auto kJetLife = std::make_shared<const int>(0);

void fill(WaterDroplets& drops, size_t count, bool intoWalls) {
  while (drops.live().size() < count) {
    Droplet d;
    // In the street at x = -194 .. -186 between two rows of blocks, 2 m up,
    // flying along it; or 1 m off a block's wall, flying into it this step.
    float f = drops.jitter();
    float x = intoWalls ? -193.0f : -190.0f + f * 3.0f;
    float z = intoWalls ? -200.0f + 20.0f * std::floor((drops.jitter() + 1.0f) * 10.0f) + drops.jitter() * 5.0f
                        : -200.0f + (drops.jitter() + 1.0f) * 200.0f;
    d.position = Vec3(x, 2.0f + drops.jitter(), z);
    d.sourceLife = kJetLife;
    d.velocity = intoWalls ? Vec3(-120.0f, 2.0f, 0.0f) : Vec3(0.5f, 2.0f, 15.0f);
    drops.emit(d);
  }
}

void BM_DropletStep(benchmark::State& state, bool intoWalls) {
  City city(20);  // 400 buildings, as many colliders as the biggest level
  WaterDroplets drops(*city.world);
  std::vector<DropletHit> hits;
  const size_t count = static_cast<size_t>(state.range(0));
  double totalHits = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    fill(drops, count, intoWalls);
    hits.clear();
    state.ResumeTiming();
    drops.step(kStep, 0.0f, hits);
    benchmark::DoNotOptimize(hits.data());
    totalHits += static_cast<double>(hits.size());
  }
  state.counters["hits/step"] = benchmark::Counter(totalHits, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_DropletStep, in_the_street, false)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DropletStep, into_walls, true)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snow
