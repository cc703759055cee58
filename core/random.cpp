/*
 * Turns one 64-bit seed into a repeatable stream of draws. 设种子 fills the four state words, 下一个
 * steps them and returns 64 raw bits, 不超过 cuts those to a range, and the integer, index and real
 * draws build on it. Each draw moves the state, so adding, dropping or reordering draws changes
 * what a seed replays.
 */
#include "core/random.h"

#include <chrono>
#include <utility>

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

随机源& 随机源::全局() {
  static 随机源 source(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                       static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  return source;
}

// The four words come from splitmix rather than from the seed itself: an all-zero state would make
// 下一个 return 0 for good, and seed 0 must work too.
void 随机源::设种子(uint64_t 种子) {
  种子_ = 种子;
  uint64_t x = 种子;
  for (auto& s : s_) s = splitmix(x);
}

uint64_t 随机源::下一个() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

uint64_t 随机源::不超过(uint64_t n) {
  // Here n + 1 would wrap to 0 and the % below would divide by zero.
  if (n == UINT64_MAX) return 下一个();
  const uint64_t range = n + 1;
  // 2^64 mod range: the low values that would otherwise come up once more than the rest.
  const uint64_t threshold = (0 - range) % range;
  // With n = 2, range is 3 and threshold 1: only x = 0 is drawn again, and the 2^64 - 1 values
  // left split evenly in three.
  uint64_t x = 下一个();
  while (x < threshold) x = 下一个();
  return x % range;
}

int 随机源::整数(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(不超过(span)));
}

void 随机源::整数(int lo, int hi, int n, std::vector<int>& 到) {
  if (lo > hi) std::swap(lo, hi);
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo)) + 1;
  // As 不超过, with the threshold worked out once for the lot (range is at most 2^32 here).
  const uint64_t threshold = (0 - range) % range;
  for (int i = 0; i < n; ++i) {
    uint64_t x = 下一个();
    while (x < threshold) x = 下一个();
    到.push_back(static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(x % range)));
  }
}

int 随机源::下标(int n) { return n <= 1 ? 0 : 整数(0, n - 1); }

float 随机源::实数(float lo, float hi) {
  constexpr uint64_t steps = 1ull << 24;
  const double u = static_cast<double>(不超过(steps)) / static_cast<double>(steps);
  const double v = static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) * u;
  return static_cast<float>(v);
}
