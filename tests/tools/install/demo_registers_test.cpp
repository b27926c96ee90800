// The cash-register demo: two valid registers with their cash customers and the workstation
// "KASSI1" in register 1, tried as its user would: a new invoice there is made to the register's
// cash customer.
#include "tools/install/demo/so/registers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/so/so_head.h"
#include "tables/so/so_registers.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tests/support/installation/installation_fixture.h"

namespace zv {
namespace {

class DemoRegisters : public test::InstallationTest {
protected:
  DemoRegisters() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
};

TEST_F(DemoRegisters, ANewInvoiceAtTheRegistersWorkstationGoesToItsCashCustomer) {
  ASSERT_NE(db_->GetGeCtrlNumber(13), 0);  // the demo's companies use cash registers
  _TTableSORegister registers(db_.get());
  registers.Open();
  int n = 0;
  for (registers.First(); !registers.Eof(); registers.Next(), ++n) EXPECT_NO_THROW(registers.Validate(nullptr));
  EXPECT_EQ(n, 2);
  EXPECT_EQ(SORegisterCashPayCustomer(*db_, "1"), kDemoQualityCustomer);
  EXPECT_EQ(SORegisterCashPayCustomer(*db_, "2"), kDemoEuroCustomer);
  EXPECT_EQ(ComputerRegisterName(*db_, kDemoRegisterComputer), "1");

  const char* oldSession = std::getenv("SESSIONNAME");
  const char* oldClient = std::getenv("CLIENTNAME");
  const std::string keptSession = oldSession ? oldSession : "", keptClient = oldClient ? oldClient : "";
  ::setenv("SESSIONNAME", "RDP-Tcp#1", 1);
  ::setenv("CLIENTNAME", kDemoRegisterComputer, 1);
  EXPECT_EQ(ComputerRegisterName(*db_, ""), "1");
  _TTableSoHead heads(db_.get());
  heads.SetWorkingSalesType(0);
  heads.Open();
  heads.Insert();
  EXPECT_EQ(BOff(heads.Obj().Customer->AsString()), kDemoQualityCustomer);
  heads.Cancel();
  if (oldSession) ::setenv("SESSIONNAME", keptSession.c_str(), 1); else ::unsetenv("SESSIONNAME");
  if (oldClient) ::setenv("CLIENTNAME", keptClient.c_str(), 1); else ::unsetenv("CLIENTNAME");
}

}  // namespace
}  // namespace zv
