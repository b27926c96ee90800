// A share of a long walk's cases for one run: every `share`th case from an offset drawn for the run
// and printed, so that the sanitizer build stays quick and runs cover every case between them. The
// environment gives the share (1: every case) and the offset, to replay a run or walk everything.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace zv::test {

class TRunSample {
 public:
  TRunSample(const char* shareVariable, const char* offsetVariable, const char* what, int share) {
    const char* given = std::getenv(shareVariable);
    share_ = given != nullptr ? std::max(1, std::atoi(given)) : share;
    const char* offset = std::getenv(offsetVariable);
    offset_ = offset != nullptr ? std::atoi(offset) : static_cast<int>(std::random_device{}() % share_);
    std::printf("%s of this run: %s=%d %s=%d\n", what, shareVariable, share_, offsetVariable, offset_);
    std::fflush(stdout);
  }

  bool Has(int index) const { return (index + offset_) % share_ == 0; }

 private:
  int share_ = 1;
  int offset_ = 0;
};

}  // namespace zv::test
