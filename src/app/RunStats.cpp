#include "app/RunStats.h"

#include <sys/resource.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace snow {

void RunStats::addFrame(double milliseconds, int drawCalls, int64_t triangles) {
  frameMs_.push_back(static_cast<float>(milliseconds));
  maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
  maxTriangles_ = std::max(maxTriangles_, triangles);
}

namespace {

// Nearest-rank percentile of sorted values; 0 for none.
double percentile(const std::vector<float>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

std::string RunStats::line() const {
  std::vector<float> sorted = frameMs_;
  std::sort(sorted.begin(), sorted.end());
  char text[256];
  std::snprintf(text, sizeof text,
                "stats: frames %zu, frame ms median %.3f p95 %.3f p99 %.3f, draw calls %d, triangles %lld, "
                "peak rss %.1f MB",
                sorted.size(), percentile(sorted, 50.0), percentile(sorted, 95.0), percentile(sorted, 99.0),
                maxDrawCalls_, static_cast<long long>(maxTriangles_), peakResidentMegabytes());
  return text;
}

double peakResidentMegabytes() {
#ifdef __EMSCRIPTEN__
  // A page has no resident size to read; its wasm heap only grows, so its
  // size now is its peak.
  return static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
#else
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
#endif
}

}  // namespace snow
