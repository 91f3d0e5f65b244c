// Delayed calls: operations of behaviours scheduled by name on scaled time.
// A min-heap ordered by due time, then by scheduling order. Targets are held
// by component slot and generation, so a call whose behaviour was destroyed
// (or cancelled) is dropped when it comes due.
#pragma once

#include <cstddef>
#include <cstdint>
#include <queue>
#include <vector>

namespace snow {

struct OpInfo;

struct DelayedCall {
  double due = 0.0;
  uint64_t seq = 0;
  int slot = -1;
  unsigned generation = 0;
  const OpInfo* op = nullptr;
};

class Scheduler {
 public:
  void schedule(double due, int slot, unsigned generation, const OpInfo* op) {
    heap_.push(DelayedCall{due, nextSeq_++, slot, generation, op});
  }
  size_t pending() const { return heap_.size(); }
  uint64_t nextSeq() const { return nextSeq_; }
  bool empty() const { return heap_.empty(); }
  const DelayedCall& top() const { return heap_.top(); }
  void pop() { heap_.pop(); }
  void clear() { heap_ = {}; }

 private:
  struct Later {
    bool operator()(const DelayedCall& a, const DelayedCall& b) const {
      if (a.due != b.due) return a.due > b.due;
      return a.seq > b.seq;
    }
  };
  std::priority_queue<DelayedCall, std::vector<DelayedCall>, Later> heap_;
  uint64_t nextSeq_ = 0;
};

}  // namespace snow
