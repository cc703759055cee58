#pragma once
// The one random source of the game. Every rule draws from it, so a seed (--seed N) replays a
// whole run. The generator (xoshiro256**) and the distributions are our own, not the standard
// library's, so the same seed gives the same draws on every compiler.

#include <cstdint>
#include <vector>

class 随机源 {
 public:
  // The game's shared source. Unseeded runs take a seed from the clock at first use.
  static 随机源& 全局();

  explicit 随机源(uint64_t 种子 = 0x9E3779B97F4A7C15ull) { 设种子(种子); }

  void 设种子(uint64_t 种子);
  uint64_t 种子() const { return 种子_; }

  // Uniform integer in [lo, hi], both ends included. lo > hi draws from [hi, lo].
  int 整数(int lo, int hi);
  // n such integers appended to `到`: the same values as n calls of 整数(lo, hi) in turn.
  void 整数(int lo, int hi, int n, std::vector<int>& 到);
  // Uniform real in [lo, hi], both ends included (2^24 + 1 equally likely steps).
  float 实数(float lo, float hi);
  // Uniform index in [0, n) for n > 0.
  int 下标(int n);

  uint64_t 下一个();

 private:
  // Uniform in [0, n] without bias (n + 1 outcomes).
  uint64_t 不超过(uint64_t n);

  uint64_t 种子_ = 0;
  uint64_t s_[4]{};
};
