/*
 * Number generation for the program, drawn from gPlatformState's installed source or, failing
 * that, a lazily made DefaultRandom. Rnd stores each draw in gPlatformState.lastRandom so that
 * Rnd(0) can repeat it.
 */
#include "platform/Random.h"

#include "platform/PlatformState.h"

#include <chrono>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Each call advances x by a fixed increment and mixes the result, so one seed yields a distinct
// word per call.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

inline std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

DefaultRandom::DefaultRandom(std::uint64_t seed) { Seed(seed); }

void DefaultRandom::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  // Each of the four state words comes from a successive draw of the same seed.
  for (auto& s : s_) s = SplitMix(x);
}

void DefaultRandom::Restart(double seed) {
  // The argument is a single-precision number: -0.1 and -0.1f restart the same sequence.
  const float single = static_cast<float>(seed);
  std::uint32_t bits;
  std::memcpy(&bits, &single, sizeof bits);
  // The float's raw bits, not its value, seed the generator.
  Seed(static_cast<std::uint64_t>(bits) ^ 0x5DEECE66DULL);
}

float DefaultRandom::Next() {
  // The output is taken from the state before it advances.
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  // 24 random bits make a float in [0, 1) that can never round up to 1.
  return static_cast<float>(result >> 40) * (1.0f / 16777216.0f);
}

void SetRandomSource(RandomSource* source) { gPlatformState.randomSource = source; }

RandomSource& CurrentRandomSource() {
  PlatformState& s = gPlatformState;
  if (s.randomSource) return *s.randomSource;
  // A fresh run state starts the default generator again at its first seed.
  if (!s.defaultRandom) s.defaultRandom = std::make_shared<DefaultRandom>();
  return *s.defaultRandom;
}

float Rnd() {
  gPlatformState.lastRandom = CurrentRandomSource().Next();
  return gPlatformState.lastRandom;
}

float Rnd(double arg) {
  if (arg == 0.0) return gPlatformState.lastRandom;
  // Restarting before drawing makes Rnd(-1) give the same number every time it is called.
  if (arg < 0.0) CurrentRandomSource().Restart(arg);
  return Rnd();
}

void Randomize() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  Randomize(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

void Randomize(std::uint64_t seed) { CurrentRandomSource().Seed(seed); }

}  // namespace platform
