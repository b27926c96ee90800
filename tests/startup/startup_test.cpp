// The data layer's start-up, in a program whose main starts nothing (gtest's own): a database
// refuses to be made before it, and a port that no module fills is named at start-up, not at its
// first use. The port planted here lies in the program's one list of ports, as a module's would.
#include "tables/startup/data_layer_startup.h"

#include <gtest/gtest.h>

#include <string>

#include "facade/default_database.h"
#include "facade/hook_slot.h"
#include "foundation/exception.h"
#include "tests/support/raised_message.h"

namespace zv {

ZV_PORT_SLOT THookSlot<int(int)> gPlantedPort{"the planted operation of this test"};

namespace {

int Twice(int value) { return 2 * value; }

using zv::test::RaisedMessage;

TEST(DataLayerStartUp, ADatabaseRefusesBeforeStartUpAndAnEmptyPortIsNamedAtStartUp) {
  EXPECT_EQ(RaisedMessage([] { TzvDefaultDatabase db; }),
            "Gagnagrunnurinn opnast ekki: gagnalagið var ekki ræst (StartDataLayer) í upphafi forritsins");

  const std::string refusal = RaisedMessage(&StartDataLayer);
  EXPECT_NE(refusal.find("the planted operation of this test"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("engin eining fyllti 1 tengi"), std::string::npos) << refusal;
  EXPECT_FALSE(PortFillingClosed());
  EXPECT_NE(RaisedMessage([] { TzvDefaultDatabase db; }), "");

  // Once the module that owns it fills it, the start-up goes through, and a database is made.
  gPlantedPort.Fill(&Twice);
  EXPECT_EQ(RaisedMessage(&StartDataLayer), "");
  EXPECT_TRUE(PortFillingClosed());
  EXPECT_EQ(RaisedMessage([] { TzvDefaultDatabase db; }), "");
  EXPECT_EQ(gPlantedPort(4), 8);
  EXPECT_EQ(RaisedMessage(&StartDataLayer), "");
}

}  // namespace
}  // namespace zv
