#pragma once
// The program's one random generator, behind an interface so that tests can script the draws.
// Rnd() gives the next number in [0, 1) as a float; Rnd(x) with x < 0 restarts a sequence that
// depends on x alone; Rnd(0) repeats the most recent number; Rnd(x > 0) is the next number.
#include <cstdint>

namespace platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual float Next() = 0;
  // Restarts the fixed sequence of seed (a negative argument of Rnd).
  virtual void Restart(double seed) = 0;
  // Seeds the generator (Randomize).
  virtual void Seed(std::uint64_t seed) = 0;
};

// splitmix64-seeded xoshiro256** generator.
class DefaultRandom final : public RandomSource {
 public:
  explicit DefaultRandom(std::uint64_t seed = 0x9E3779B97F4A7C15ULL);
  float Next() override;
  void Restart(double seed) override;
  void Seed(std::uint64_t seed) override;

 private:
  std::uint64_t s_[4];
};

// Installs a generator (tests); nullptr restores the default one.
void SetRandomSource(RandomSource* source);
RandomSource& CurrentRandomSource();

float Rnd();
float Rnd(double arg);
// Seeds the generator from the clock, as the program does once at start-up.
void Randomize();
void Randomize(std::uint64_t seed);

}  // namespace platform
