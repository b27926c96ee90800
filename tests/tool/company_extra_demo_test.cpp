// The demo's company extra data through the maintenance tool, as an administrator meets it: the
// exported row shows the e-invoice service's password and key masked, the rest in clear.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/installation/installation_fixture.h"
#include "tests/tool/tool_run.h"

namespace zv {
namespace {

class CompanyExtraDemo : public test::InstallationTest {
protected:
  CompanyExtraDemo() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(CompanyExtraDemo, TheToolExportsTheCompanyExtraWithItsSecretsMasked) {
  const std::string folder = dir_.string() + "/";
  test::PlaceTool(folder);
  test::ToolResult r = test::RunTool(folder, {"-Table", "GECOMPEX", "-To", folder + "out.json", "-Company", "VH"});
  EXPECT_EQ(r.ExitCode, 0);
  // One company (of the demo's two): the file carries no company code.
  std::ifstream in(folder + "GECOMPEX.DAT_out.json");
  std::stringstream s;
  s << in.rdbuf();
  const std::string json = s.str();
  EXPECT_NE(json.find("\"UBLPassword\":\"**********\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"UBLEncodeKey\":\"**********\""), std::string::npos) << json;
  EXPECT_EQ(json.find("Sk3yt1-lykilord"), std::string::npos);
  EXPECT_EQ(json.find("9f2c4e7a1b3d5f60"), std::string::npos);
  EXPECT_NE(json.find("NBIIISRE"), std::string::npos);
}

}  // namespace
}  // namespace zv
