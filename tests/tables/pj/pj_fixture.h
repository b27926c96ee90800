// A connected facade on company VH of a fresh installation: the project tables' record files are
// there because the installation declares them.
#pragma once

#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

using PjTablesTest = test::InstallationTest;

}  // namespace zv::testing
