// The demo installations of the tests that read few or none of the demo's ledger rows: companies
// VH and FT with ten ledger transactions each (two and a half journals asked for, three made),
// templates made once per build and shared by those tests.
#pragma once

#include <cstdint>

#include "tests/support/installation/test_installation.h"

namespace zv::test {

inline constexpr int kSmallDemoLedgerRows = 10;

inline InstallationShape SmallDemo(uint32_t seed) {
  InstallationShape shape{CompaniesVHAndFT(), true, seed, {}};
  shape.LedgerRows = kSmallDemoLedgerRows;
  return shape;
}

}  // namespace zv::test
