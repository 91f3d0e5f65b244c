// Delayed calls: schedule 10,000 calls by operation name through
// Behaviour::invoke and run them through Engine frames, against a plain
// std::priority_queue of the same (time, target) pairs popped in the same
// frames and called through a virtual function.
#include <benchmark/benchmark.h>

#include <queue>
#include <random>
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

constexpr int kCalls = 10000;
constexpr int kTargets = 100;
constexpr double kStep = 1.0 / 60.0;

// Each benchmark spreads its calls evenly, so one Pinged gets kCalls / kTargets = 100 pings per
// iteration.
struct Pinged : Behaviour {
  // Ties the name "ping" to the method, which is what lets invoke("ping", ...) find it by string.
  static void describe(TypeBuilder<Pinged>& t) { t.op("ping", &Pinged::ping); }
  virtual void ping() { ++count; }
  long count = 0;
};

// The fixed seed gives both benchmarks the same delays, all within 0 to 1 s, so draining one batch
// takes about 60 steps of kStep.
std::vector<float> delays() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  std::vector<float> out(kCalls);
  for (float& x : out) x = d(rng);
  return out;
}

void BM_EngineInvoke(benchmark::State& state) {
  TypeRegistry types;
  types.add<Pinged>("Pinged");
  Log log;
  log.setStderr(false);
  SettingsStoreNull settings;
  SystemNull system;
  AudioOutputNull audio;
  Engine engine(types, log, settings, system, audio);
  std::vector<Pinged*> targets;
  for (int i = 0; i < kTargets; ++i) targets.push_back(engine.createObject("T").addComponent<Pinged>());
  // One untimed frame first, so the new components' starts don't fall into the measurement.
  engine.frame(kStep);
  const std::vector<float> ds = delays();
  for (auto _ : state) {
    // Calls 0, 100, 200 and so on go to target 0. The loop below drains them all, so the next
    // iteration begins with nothing pending.
    for (int i = 0; i < kCalls; ++i) targets[i % kTargets]->invoke("ping", ds[i]);
    while (engine.pendingCalls() > 0) engine.frame(kStep);
  }
  benchmark::DoNotOptimize(targets[0]->count);
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_EngineInvoke)->Unit(benchmark::kMicrosecond);

void BM_PlainPriorityQueue(benchmark::State& state) {
  std::vector<std::unique_ptr<Pinged>> owned;
  std::vector<Pinged*> targets;
  for (int i = 0; i < kTargets; ++i) {
    owned.push_back(std::make_unique<Pinged>());
    targets.push_back(owned.back().get());
  }
  const std::vector<float> ds = delays();
  using Entry = std::pair<double, Pinged*>;
  // std::priority_queue keeps its largest element on top, so the comparison is reversed to bring
  // up the earliest time.
  auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
  // The clock runs on across iterations; due times are relative to it, so it needs no reset.
  double now = 0.0;
  for (auto _ : state) {
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> q(later);
    for (int i = 0; i < kCalls; ++i) q.push({now + ds[i], targets[i % kTargets]});
    while (!q.empty()) {
      now += kStep;
      // A call runs in the first step that reaches its time: due at 0.04 s from zero, it waits
      // through 0.017 and 0.033 and runs at 0.05.
      while (!q.empty() && q.top().first <= now) {
        Pinged* t = q.top().second;
        q.pop();
        t->ping();
      }
    }
  }
  benchmark::DoNotOptimize(targets[0]->count);
  state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_PlainPriorityQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace snow
