// What --stats reports at the end of a run: frame times (median, 95th and
// 99th percentile, milliseconds of wall time spent producing each frame,
// without the pause that paces a windowed loop), the most draw calls and
// triangles any frame sent, and the process's peak resident memory. Both
// run loops feed it one entry a frame; the program prints line() once, on
// stdout, when the run ends. Headless runs draw nothing: their draw calls
// and triangles stay 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snow {

class RunStats {
 public:
  void addFrame(double milliseconds, int drawCalls = 0, int64_t triangles = 0);
  // "stats: frames N, frame ms median M p95 P p99 Q, draw calls D,
  // triangles T, peak rss R MB".
  std::string line() const;
  size_t frames() const { return frameMs_.size(); }

 private:
  std::vector<float> frameMs_;
  int maxDrawCalls_ = 0;
  int64_t maxTriangles_ = 0;
};

// Peak resident set size of this process so far, in megabytes (MiB); in a
// web page, the size of its wasm heap.
double peakResidentMegabytes();

}  // namespace snow
