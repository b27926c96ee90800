// A demo installation of few ledger rows: companies VH and FT with ten ledger transactions each
// (two and a half journals asked for, three made), for the tests that need a second seed or a
// number of rows that is no whole number of journals. A test that merely reads few of the rows
// takes the full demo (FullDemo), which the other demo tests have made already.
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
