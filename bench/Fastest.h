#pragma once

// What the scanner's benchmarks share: a steady clock in seconds, the
// fastest run of each thing measured, and the ratios they end with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "drives/Scanner.h"

namespace tolvane::bench {

inline double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The fastest run of each thing measured, by name. One thread.
class Fastest {
 public:
  // Gives `took` as the iteration's time and keeps it when it is the fastest of `name`.
  void record(benchmark::State& state, const std::string& name, double took) {
    state.SetIterationTime(took);
    auto [at, added] = runs.try_emplace(name, took);
    if (!added) at->second = std::min(at->second, took);
  }

  // Prints every fastest run, then the heading of the ratios below it.
  void print() const {
    std::printf("\nfastest runs, seconds:\n");
    for (const auto& [name, took] : runs) std::printf("  %-24s %8.4f\n", name.c_str(), took);
    std::printf("ratios:\n");
  }

  // Prints the fastest `a` over the fastest `b`, and what it should be; nothing when either is missing.
  void ratio(const char* what, const std::string& a, const std::string& b, const char* goal) const {
    if (!runs.count(a) || !runs.count(b)) return;
    std::printf("  %-42s %8.4f  (%s)\n", what, runs.at(a) / runs.at(b), goal);
  }

 private:
  std::map<std::string, double> runs;
};

// Fails the run unless the read ended done with every folder read.
inline void checkDone(benchmark::State& state, const Scanner::Outcome& outcome) {
  if (outcome == Scanner::Outcome::done(0)) return;
  const std::string why = "the read did not end done(0): case " + std::to_string(static_cast<int>(outcome.is())) +
                          ", " + std::to_string(outcome.unread()) + " unread, trouble " + outcome.trouble().code() +
                          " " + outcome.trouble().path + " " + outcome.trouble().detail;
  state.SkipWithError(why.c_str());
}

}  // namespace tolvane::bench
