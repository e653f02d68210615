// Row-by-row screen checks for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e_options/headless_run.h"

namespace zonedial::e2e {

// The rows from `first` on hold exactly `expected`; with `restBlank` every
// later row is blank too.
inline void expectRows(const Snapshot& snapshot, int first,
                       const std::vector<std::string>& expected, bool restBlank = false) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int r = first + static_cast<int>(i);
    EXPECT_EQ(snapshot.row(r), expected[i]) << "row " << r << " of snapshot " << snapshot.number;
  }
  if (!restBlank) return;
  for (int r = first + static_cast<int>(expected.size()); r <= 25; ++r) {
    EXPECT_EQ(snapshot.row(r), "") << "row " << r << " of snapshot " << snapshot.number;
  }
}

// The snapshot after `previous`, or a failure when there is none.
inline const Snapshot* nextAfter(const RunResult& run, const Snapshot* previous) {
  const auto next = run.indexOf(previous) + 1;
  return next < run.snapshots.size() ? &run.snapshots[next] : nullptr;
}

}  // namespace zonedial::e2e
