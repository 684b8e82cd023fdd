#pragma once
// Draws scripted for a test: a generator that returns exactly the numbers a test feeds it, and the
// number that makes a draw come out as wanted.
#include "platform/Random.h"

#include <cstddef>
#include <deque>
#include <vector>

namespace kwtest {

// Returns exactly the numbers a test feeds it; restarts are recorded, not acted on.
class ScriptedRandom final : public platform::RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<float> draws);
  void Push(float r);
  void Push(const std::vector<float>& rs);
  float Next() override;
  void Restart(double seed) override { restarts.push_back(seed); }
  void Seed(std::uint64_t) override {}
  std::size_t Remaining() const { return queue_.size(); }
  std::size_t Drawn() const { return drawn_; }
  std::vector<double> restarts;

 private:
  std::deque<float> queue_;
  std::size_t drawn_ = 0;
};

// The value r such that Int(k * r) = i.
float DrawFor(int i, int k);

}  // namespace kwtest
