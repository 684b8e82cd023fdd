#include "ScriptedRandom.h"

#include <stdexcept>

namespace kwtest {

ScriptedRandom::ScriptedRandom(std::vector<float> draws) : queue_(draws.begin(), draws.end()) {}

void ScriptedRandom::Push(float r) { queue_.push_back(r); }

void ScriptedRandom::Push(const std::vector<float>& rs) { queue_.insert(queue_.end(), rs.begin(), rs.end()); }

float ScriptedRandom::Next() {
  if (queue_.empty()) throw std::runtime_error("scripted random generator ran out of draws");
  const float r = queue_.front();
  queue_.pop_front();
  ++drawn_;
  return r;
}

float DrawFor(int i, int k) {
  // The middle of the interval [i/k, (i+1)/k) is safe from rounding at both ends.
  return (static_cast<float>(i) + 0.5f) / static_cast<float>(k);
}

}  // namespace kwtest
