// A connected facade on company VH of a fresh installation, for the item and stock tables; Connect()
// makes further connections to company VH.
#pragma once

#include "tests/support/installation/installation_fixture.h"

namespace zv::testing {

using StockTest = test::InstallationTest;

}  // namespace zv::testing
