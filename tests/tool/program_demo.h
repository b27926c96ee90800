// The demo installation mkinstall makes as scripts/demo runs it (one company, a fifth of the
// ledger rows), made once per build by the program and shared by the tests of its output.
#pragma once

#include "tests/support/installation/test_installation.h"

namespace zv::test {

inline InstallationShape MkinstallProgramDemo() {
  InstallationShape shape{{{"VH", "Vélsmiðja"}}, true, 5, {}};
  shape.LedgerRows = 400;
  shape.ByProgram = true;
  return shape;
}

}  // namespace zv::test
