/*
 * Writes two cash registers and then ties a workstation to the first. Each register is filled,
 * validated and posted before the next is begun. The workstation's row names register "1", so it
 * comes after them. Its computer name is the one under which register_payments.cpp saves the
 * register printer.
 */
#include "tools/install/demo/so/registers.h"

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "tables/so/so_registers.h"
#include "tools/install/demo/so/sales_documents.h"
#include "tools/install/demo/so/sales_lines.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

constexpr const char* kRegistersShopDepartment = "02";  // the demo's shop ("Verslun")

}  // namespace

void FillRegistersCompany(TzvDemoContext& context) {
  TzvDefaultDatabase& db = context.Database;
  _TTableSORegister registers(&db);
  registers.Open();
  struct Register {
    const char* Id;
    const char* Name;
    const char* CashCustomer;
  };
  for (const Register& r : {Register{"1", "Afgreiðslukassi 1", kDemoQualityCustomer},
                            Register{"2", "Afgreiðslukassi 2", kDemoEuroCustomer}}) {
    registers.Insert();
    SORegisterObject& o = registers.Obj();
    o.RegisterId->SetAsString(r.Id);
    o.RegisterName->SetAsString(r.Name);
    o.CashPayCustomer->SetAsString(r.CashCustomer);
    o.SalesDim1->SetAsString(kRegistersShopDepartment);
    // Runs once customer and department are in the record, so that it checks the register as it
    // will be posted.
    registers.Validate(nullptr);
    registers.Post();
  }
  _TTableSOComputersInRegister computers(&db);
  computers.Open();
  computers.Insert();
  computers.Obj().ComputerName->SetAsString(kDemoRegisterComputer);
  computers.Obj().RegisterId->SetAsString("1");
  computers.Post();
}

}  // namespace zv
