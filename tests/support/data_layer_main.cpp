// The main of every test program above the engine: the data layer is started by a test
// environment before the first test, as every program of the system starts it first in main.
#include <gtest/gtest.h>

#include "tables/startup/data_layer_startup.h"

namespace {

class TDataLayerEnvironment : public testing::Environment {
public:
  void SetUp() override { zv::StartDataLayer(); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new TDataLayerEnvironment);
  return RUN_ALL_TESTS();
}
