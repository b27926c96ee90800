/*
 * Writes sample payroll funds, unions, collectors and ledger-account rows into the first company's
 * tables. FillPayrollFundsCompany runs the helpers in order: funds and unions come first because
 * the employee links and the collector link name them by number. Each helper opens its own table
 * objects on the one database and repeats Insert, field setting and Post. The account rows hang on
 * a payment code that must already be there; without it they are left out and the fill still ends
 * normally.
 */
#include "tools/install/demo/pr/funds_and_unions.h"

#include <string>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/format.h"
#include "tables/pr/pr_collectors.h"
#include "tables/pr/pr_funds_and_unions.h"
#include "tables/pr/pr_pay_slip_lines.h"
#include "tables/pr/pr_payment_code_accounts.h"
#include "tables/pr/pr_payment_codes.h"
#include "tools/install/demo_steps.h"

namespace zv {

namespace {

struct FundLine {
  const char* Code;
  double Percent;
  bool SpecialReceiver;
};

// A head and its lines, numbered from 1.
template <class Head, class Line>
void AddFund(TzvDefaultDatabase& db, const char* number, const char* name, const char* account,
             std::initializer_list<FundLine> lines) {
  // The head is posted before the lines are built, because each line takes the head's RecordId as
  // its HeadId.
  Head head(&db);
  head.Open();
  head.Insert();
  head.Obj().Number->SetAsString(number);
  head.Obj().Name->SetAsString(name);
  head.Obj().BankCode->SetAsString("0101");
  head.Obj().BankAccGroup->SetAsString("26");
  head.Obj().BankAccount->SetAsString(account);
  head.Post();
  Line rows(&db);
  rows.Open();
  // Restarts for each fund, so two lines get 1 and 2. Union 2 has two lines with the same code
  // 150, so the number tells them apart where the code can't.
  int32_t sequence = 0;
  for (const FundLine& l : lines) {
    rows.Insert();
    rows.Obj().HeadId->SetAsInteger(head.Obj().RecordId->AsInteger());
    rows.Obj().SequenceNumber->SetAsInteger(++sequence);
    rows.Obj().PaymentCode->SetAsString(l.Code);
    rows.Obj().Percent->SetAsFloat(l.Percent);
    rows.Obj().SpecialReceiver->SetAsBoolean(l.SpecialReceiver);
    rows.Post();
  }
}

void AddLinks(TzvDefaultDatabase& db) {
  _TTablePrEmployeePensionFunds funds(&db);
  funds.Open();
  _TTablePrEmployeeLabourUnions unions(&db);
  unions.Open();
  for (const char* employee : {"1", "2", "3"}) {
    funds.Insert();
    funds.Obj().Employee->SetAsString(employee);
    // The std::string makes this compare text; two plain pointers would compare addresses.
    // Employee 2 gets fund 2, employees 1 and 3 get fund 1.
    funds.Obj().PensionFund->SetAsString(std::string(employee) == "2" ? "2" : "1");
    funds.Validate(nullptr);
    funds.Post();
    unions.Insert();
    unions.Obj().Employee->SetAsString(employee);
    unions.Obj().LabourUnion->SetAsString("1");
    unions.Validate(nullptr);
    unions.Post();
  }
}

void AddCollectors(TzvDemoContext& context) {
  _TTablePrCollectorEntity collectors(&context.Database);
  collectors.Open();
  const char* const names[] = {"Innheimtustofa lífeyrissjóða", "Innheimta stéttarfélaga"};
  // The index drives type, code and name together: i = 0 gives type 0, code "I1" and the first
  // name, i = 1 gives type 1, code "I2" and the second.
  for (int i = 0; i < 2; ++i) {
    collectors.Insert();
    PrCollectorEntityObject& o = collectors.Obj();
    o.EntityType->SetAsInteger(i);
    o.Code->SetAsString(Format("I%d", {i + 1}));
    o.Name->SetAsString(names[i]);
    o.WebServiceActive->SetAsBoolean(true);
    o.WebServiceUrl->SetAsString("https://innheimta.example/skil");
    o.WebServiceUserName->SetAsString(Format("demo%d", {i + 1}));
    // A drawn demo password: nothing real, and never the same across seeds.
    o.WebServicePassword->SetAsString(Format("demo%d", {static_cast<int>(context.Draw(100000))}));
    collectors.Validate(nullptr);
    collectors.Post();
  }
  _TTablePrCollectorPensionLabour links(&context.Database);
  links.Open();
  links.Insert();
  // Type 0 with code "I1" is the first collector posted above, and the name repeats the one given
  // to pension fund 1. Change them together.
  links.Obj().CollectorType->SetAsInteger(0);
  links.Obj().CollectorCode->SetAsString("I1");
  links.Obj().PenLabType->SetAsInteger(1);
  links.Obj().PenLabCode->SetAsString("1");
  links.Obj().PenLabName->SetAsString("Lífeyrissjóður Suðurlands");
  links.Post();
}

// The day-work code's accounts for employee 1, ledger group A, department 01 and payout method 1.
void AddCodeAccounts(TzvDefaultDatabase& db) {
  _TTablePrGeneralPaymentCode codes(&db);
  codes.Open();
  // Findkey searches by the current index, so the code index has to be chosen first.
  codes.SetIndexNumber(kPrPaymentCodeByCode);
  if (!codes.Findkey({Variant("300")})) return;
  const int32_t codeId = codes.Obj().RecordId->AsInteger();
  _TTablePrPaymentCodeAccount accounts(&db);
  accounts.Open();
  struct Row {
    const char* Employee;
    const char* Group;
    const char* Dim1;
    bool ByMode;
  };
  // Each row fills one selector and leaves the other three blank or false, so each way of choosing
  // the accounts is shown by itself.
  const Row rows[] = {{"1", "", "", false}, {"", "A", "", false}, {"", "", "01", false}, {"", "", "", true}};
  for (const Row& r : rows) {
    accounts.Insert();
    PrPaymentCodeAccountObject& o = accounts.Obj();
    o.TypeOfPaymentCode->SetAsInteger(kPrGeneralPaymentCode);
    o.PaymentCodeId->SetAsInteger(codeId);
    o.DebetAccount->SetAsString("3000");
    o.CreditAccount->SetAsString("3100");
    o.EmployeeNumber->SetAsString(r.Employee);
    o.GLAccountGroup->SetAsString(r.Group);
    o.Dim1->SetAsString(r.Dim1);
    o.UsePaymentMode->SetAsBoolean(r.ByMode);
    // Only the last row carries payout method 1; the others store 0 with UsePaymentMode false.
    o.PaymentMode->SetAsInteger(r.ByMode ? 1 : 0);
    accounts.Validate(nullptr);
    accounts.Post();
  }
}

}  // namespace

void FillPayrollFundsCompany(TzvDemoContext& context) {
  if (context.CompanyIndex != 0) return;
  TzvDefaultDatabase& db = context.Database;
  AddFund<_TTablePrPensionFundHead, _TTablePrPensionFundLine>(db, "1", "Lífeyrissjóður Suðurlands", "100200",
                                                              {{"145", 4, false}, {"146", 11.5, false}});
  AddFund<_TTablePrPensionFundHead, _TTablePrPensionFundLine>(db, "2", "Lífeyrissjóður verslunarfólks", "300400",
                                                              {{"145", 4, false}, {"146", 11.5, false}});
  AddFund<_TTablePrLabourUnionHead, _TTablePrLabourUnionLine>(db, "1", "Verkalýðsfélag Suðurlands", "500600",
                                                              {{"150", 0.7, false}});
  AddFund<_TTablePrLabourUnionHead, _TTablePrLabourUnionLine>(db, "2", "Sjúkrasjóður sjómanna", "700800",
                                                              {{"150", 1, true}, {"150", 0.5, true}});
  AddLinks(db);
  AddCollectors(context);
  AddCodeAccounts(db);
}

}  // namespace zv
