// A connected facade on company VH of a fresh installation with two companies, VH and FT, and no
// demo rows.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/installation/installation_fixture.h"

namespace zv {

class FacadeFixture : public test::InstallationTest {
protected:
  FacadeFixture() : InstallationTest(test::CompaniesVHAndFT()) {}

  // The first setting constant (from 1) that satisfies the test.
  template <class P>
  static int32_t FindIndex(P test) {
    for (int32_t i = 1; i < 40000; ++i)
      if (test(i)) return i;
    ADD_FAILURE() << "no such setting";
    return 0;
  }
};

}  // namespace zv
