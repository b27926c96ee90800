// What a sales head and a sales line check before they are stored, the customer's credit limit,
// when a head may be deleted and the stock check of a line's quantity.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/date_calendar.h"
#include "foundation/packed_dates.h"
#include "lookups/stock_lookups.h"
#include "tables/ar/ar_item_receiver.h"
#include "tables/ar/ar_ledger_codes.h"
#include "tables/ar/ar_trans.h"
#include "tables/ge/currency_tables.h"
#include "tables/ge/account_periods.h"
#include "tables/ge/dimensions.h"
#include "tables/ge/sales_person.h"
#include "tables/in/batch_tables.h"
#include "tables/in/warehouses.h"
#include "tables/or/or_funds.h"
#include "tables/so/so_copies.h"
#include "tables/so/so_head.h"
#include "tables/so/so_line.h"
#include "tests/tables/ip/pricing_fixture.h"
#include "tests/tables/so/raw_rows.h"

namespace zv::testing {
namespace {

// Gives the tests a head table and a line table on a company with just enough base data for a
// plain invoice to pass. CheckHead and CheckLine fill in a valid record, let the test spoil one
// thing, validate and cancel, so a case shows one rule and stores nothing of its own. Changes to
// the customer and to settings do stay in the database until the test ends, and the tests put them
// back where later cases depend on it.
class SoValidationTest : public PricingTest {
protected:
  void SetUp() override {
    // Comes first, since the writes below need the database it opens.
    PricingTest::SetUp();
    // Read once, so all dates of a test are measured from the same day.
    today_ = MachineDate();
    // The open period covers 60 days either way of today: dates moved by 10, 11 or 30 days fall
    // inside it, one moved by 200 days falls outside.
    Write<_TTableGeAccountPeriod>([&](GeAccountPeriodObject& o) {
      o.PeriodId->SetAsString("P1");
      o.FromDate->SetAsDate(DecDay(today_, 60));
      o.ToDate->SetAsDate(IncDay(today_, 60));
    });
    Write<_TTableGeSalesPerson>([](GeSalesPersonObject& o) { o.Number->SetAsString("S1"); });
    Write<_TTableInWarehouse>([](InWarehouseObject& o) { o.Code->SetAsString("BG1"); });
    VatCode("S", 24);
    Customer("100", "", 0);
    Item("A1", [](InItemObject& o) { o.UnitCode->SetAsString("STK"); });
    head_ = std::make_unique<_TTableSoHead>(db_.get());
    head_->Open();
    lines_ = std::make_unique<_TTableSoLine>(db_.get());
    lines_->Open();
    // Lets a line be validated without a head. The test that adds lines up to their head turns
    // this off again.
    lines_->IsStandalone = true;
  }
  void TearDown() override {
    // The lines go before the head they may be linked to, and both go before the base class takes
    // down the database they point at.
    lines_.reset();
    head_.reset();
    PricingTest::TearDown();
  }
  // Stores a change to customer 100 for good; it holds for all later checks of the same test until
  // another edit undoes it.
  void EditCustomer(const std::function<void(ARCustomerObject&)>& change) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    // Editing needs a current record. A failed ASSERT leaves this method but not the calling test,
    // which would go on with the customer unchanged.
    ASSERT_TRUE(c.Findkey({Variant("100")}));
    c.Edit();
    change(c.Obj());
    c.Post();
  }
  // A new invoice head of customer 100 dated today, changed by `change`, validated: the first
  // broken rule's message, empty when it passes; warnings to `warnings`.
  std::string CheckHead(const std::function<void(SOHeadObject&)>& change, std::vector<std::string>* warnings = nullptr) {
    head_->Insert();
    SOHeadObject& o = head_->Obj();
    o.SalesType->SetAsInteger(0);
    o.Customer->SetAsString("100");
    o.SalesPerson->SetAsString("S1");
    o.InvoiceDate->SetAsDate(today_);
    // Runs last, so that it can override any of the values above.
    change(o);
    std::string message;
    try {
      // Warnings are collected and do not throw; a broken rule throws. Other kinds of exception
      // are not caught and fail the test.
      head_->Validate(warnings);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    // Reached on success and on failure alike, so the next call starts from a fresh Insert.
    head_->Cancel();
    return message;
  }
  // The counterpart of CheckHead for a line: one STK of item A1 to customer 100, dated today.
  // Warehouse, department and batch are left unset, which the tests use to provoke the rules that
  // ask for them.
  std::string CheckLine(const std::function<void(SOLineObject&)>& change, std::vector<std::string>* warnings = nullptr) {
    lines_->Insert();
    SOLineObject& o = lines_->Obj();
    o.SalesType->SetAsInteger(0);
    o.Customer->SetAsString("100");
    o.ItemCode->SetAsString("A1");
    o.UnitCode->SetAsString("STK");
    o.InvoiceDate->SetAsDate(today_);
    o.Quantity->SetAsFloat(1);
    change(o);
    std::string message;
    try {
      lines_->Validate(warnings);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    lines_->Cancel();
    return message;
  }

  // A packed date: it is moved with IncDay and DecDay, not by adding to the number.
  uint32_t today_ = 0;
  std::unique_ptr<_TTableSoHead> head_;
  std::unique_ptr<_TTableSoLine> lines_;
};

TEST_F(SoValidationTest, HeadRulesByCase) {
  struct Case {
    const char* Name;
    std::function<void(SOHeadObject&)> Change;
    const char* Expected;  // "" passes
  };
  // The limits are tested from both sides: a discount of 100 passes, 100.01 and -0.0001 do not.
  // The sign of the total must suit the type of order: the default type takes no negative total
  // and type 1 no positive one, while type 3 takes -5. A quote (sales type 2) and a point-of-sale
  // document (origin 5) do without a salesperson.
  const std::vector<Case> cases = {
      {"plain invoice", [](SOHeadObject&) {}, ""},
      {"no customer", [](SOHeadObject& o) { o.Customer->SetAsString("999"); }, "Skuldunaut má ekki vanta"},
      {"no salesperson", [](SOHeadObject& o) { o.SalesPerson->SetAsString(""); }, "Sölumaður er ekki til"},
      {"quote needs no salesperson", [](SOHeadObject& o) {
         o.SalesType->SetAsInteger(2);
         o.SalesPerson->SetAsString("");
       }, ""},
      {"point of sale needs no salesperson", [](SOHeadObject& o) {
         o.Origin->SetAsInteger(5);
         o.SalesPerson->SetAsString("");
       }, ""},
      {"discount 100", [](SOHeadObject& o) { o.DiscountPercent->SetAsFloat(100); }, ""},
      {"discount 100.01", [](SOHeadObject& o) { o.DiscountPercent->SetAsFloat(100.01); }, "má ekki fara yfir 100%"},
      {"discount -0.0001", [](SOHeadObject& o) { o.DiscountPercent->SetAsFloat(-0.0001); }, "má ekki vera negatíf"},
      {"debit invoice with -5", [](SOHeadObject& o) { o.TotalAmount->SetAsFloat(-5); }, "tegund debet/kredit"},
      {"credit invoice with 5", [](SOHeadObject& o) {
         o.TypeOfSalesOrder->SetAsInteger(1);
         o.TotalAmount->SetAsFloat(5);
       }, "tegund debet/kredit"},
      {"settlement with -5", [](SOHeadObject& o) {
         o.TypeOfSalesOrder->SetAsInteger(3);
         o.TotalAmount->SetAsFloat(-5);
       }, ""},
      {"no date", [](SOHeadObject& o) { o.InvoiceDate->SetAsInteger(0); }, "Vantar dagsetningu á reikning"},
      {"no period", [&](SOHeadObject& o) { o.InvoiceDate->SetAsDate(IncDay(today_, 200)); },
       "Bókhaldstímabil sem passar"},
  };
  for (const Case& c : cases) {
    const std::string message = CheckHead(c.Change);
    // The passing case is compared outright, because an empty text would be found in any message.
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Name;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Name << ": " << message;
  }
  // The date warning comes at 11 days, not at 10, under a heading of the customer.
  for (int days : {10, 11}) {
    std::vector<std::string> warnings;
    EXPECT_EQ(CheckHead([&](SOHeadObject& o) { o.InvoiceDate->SetAsDate(IncDay(today_, days)); }, &warnings), "");
    // At 11 days there are two entries, the heading and the warning itself; at 10 there is no
    // heading either. The head passes in both rounds.
    EXPECT_EQ(warnings.size(), days == 11 ? 2u : 0u) << days;
  }
  // A blocked customer is refused, except on a point-of-sale document.
  EditCustomer([](ARCustomerObject& c) { c.Blocked->SetAsBoolean(true); });
  EXPECT_TRUE(Contains(CheckHead([](SOHeadObject&) {}), "Skuldunautur er lokaður"));
  EXPECT_EQ(CheckHead([](SOHeadObject& o) { o.Origin->SetAsInteger(5); }), "");
  // Lifts the general block, so that the refusal below can come only from the block on sales
  // invoices.
  EditCustomer([](ARCustomerObject& c) {
    c.Blocked->SetAsBoolean(false);
    c.BlockedForSalesInvoice->SetAsBoolean(true);
  });
  EXPECT_TRUE(Contains(CheckHead([](SOHeadObject&) {}), "Lokað er fyrir sölu á skuldunaut"));
}

// A head's project and fund must exist and be open for posting; the fund is the members' register.
TEST_F(SoValidationTest, TheHeadsProjectAndFundMustExistAndBeOpen) {
  db_->SetGeCtrlNumber(3, 1);  // "GE-DIM2": projects in use
  // Writes one open and one closed record of each kind: V1 and S1 are open, V9 and S9 closed. V7
  // and S7 in the cases are never written.
  for (bool closed : {false, true}) {
    Write<_TTableGEDim2>([&](GeDim2Object& o) {
      o.Number->SetAsString(closed ? "V9" : "V1");
      o.Name->SetAsString("Verkefni");
      o.Closed->SetAsBoolean(closed);
    });
    Write<_TTableDoFund>([&](DoFundObject& o) {
      o.FundCode->SetAsString(closed ? "S9" : "S1");
      o.Name->SetAsString("Sjóður");
      o.Closed->SetAsBoolean(closed);
    });
  }
  struct Case {
    const char *Dim2, *Dim3, *Expected;
  };
  // A refused case has one bad code beside a good one, so the message can belong to just one of
  // the two fields.
  const Case cases[] = {
      {"V1", "S1", ""},
      {"V7", "S1", "Verkefni er ekki til"},
      {"V9", "S1", "Verkefni er lokað og því má ekki bóka á verkefnið"},
      {"V1", "S7", "Viðfangsefni er ekki til"},
      {"V1", "S9", "Viðfangsefni er lokað og því má ekki bóka á viðfangsefnið"},
  };
  for (const Case& c : cases) {
    const std::string message = CheckHead([&](SOHeadObject& o) {
      // The project goes in Dim2 and the fund in Dim3.
      o.Dim2->SetAsString(c.Dim2);
      o.Dim3->SetAsString(c.Dim3);
    });
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Dim2 << "/" << c.Dim3;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Dim2 << "/" << c.Dim3 << ": " << message;
  }
}

// The customer's posting group and its department, the request and item receiver the customer
// asks for, the claim slip's identity number, the currency and the head's department, each by
// its own words; and a closed period refuses an invoice.
TEST_F(SoValidationTest, CustomerTermsCurrencyAndDepartmentRulesByCase) {
  // D1 is open, D3 below is closed, and D9, used further down, is not on file.
  Write<_TTableGEDim1>([](GEDim1Object& o) { o.Number->SetAsString("D1"); });
  Write<_TTableGEDim1>([](GEDim1Object& o) {
    o.Number->SetAsString("D3");
    o.Closed->SetAsBoolean(true);
  });
  // One posting group for each outcome: LC1 has no department, LC2 points to the missing D9, LC3
  // to the open D1. LC9 in the cases does not exist.
  for (auto [code, dim] : {std::pair{"LC1", ""}, std::pair{"LC2", "D9"}, std::pair{"LC3", "D1"}})
    Write<_TTableARLedgerCodes>([&](ARLedgerCodesObject& o) {
      o.CustLedgerCode->SetAsString(code);
      o.Description->SetAsString("Flokkur");
      o.LedgerDim1->SetAsString(dim);
    });
  // The one receiver on file, belonging to customer 100. R2 in the cases is not found for this
  // customer.
  Write<_TTableARItemReceiver>([](ARItemReceiverObject& o) {
    o.Customer->SetAsString("100");
    o.Number->SetAsString("R1");
    o.Name->SetAsString("Móttaka");
  });
  for (const char* code : {"USD", "EUR"})
    Write<_TTableCurrencyHead>([&](CurHeadObject& o) {
      o.CurrencyCode->SetAsString(code);
      o.NumberOfDecimals->SetAsInteger(2);
    });
  // The three functions run in the order of their fields: the settings, then the stored customer,
  // then the head being checked.
  struct Case {
    const char* Name;
    std::function<void()> Setting;
    std::function<void(ARCustomerObject&)> Customer;
    std::function<void(SOHeadObject&)> Head;
    const char* Expected;
  };
  auto none = [] {};
  auto anyCustomer = [](ARCustomerObject&) {};
  auto anyHead = [](SOHeadObject&) {};
  auto departments = [&] { db_->SetGeCtrlNumber(2, 1); };
  // Answers a function that sets the posting group. The pointer is captured by value because it
  // outlives this call; it must point to a literal.
  auto ledger = [](const char* code) { return [code](ARCustomerObject& c) { c.LedgerCode->SetAsString(code); }; };
  // Value 2 of setting 32 makes the invoice a claim slip, which needs the payer's identity number.
  auto claimSlip = [&] { db_->SetGeCtrlNumber(32, 2); };
  auto claim = [](const char* id) {
    return [id](SOHeadObject& o) {
      o.TotalAmount->SetAsFloat(100);
      o.CSSNumber->SetAsString(id);
    };
  };
  auto currencies = [&] { db_->SetGeCtrlNumber(5, 1); };
  // The wrong and the lawful identity number differ in the ninth digit, the check digit. The
  // weights 3, 2, 7, 6, 5, 4, 3, 2 on the first eight digits give 47; 47 leaves 3 when divided by
  // 11, and 11 - 3 = 8, so 8 is right and 7 is wrong. Ten zeros would satisfy this sum, so they
  // must be refused separately.
  const std::vector<Case> cases = {
      {"no posting group", departments, ledger(""), anyHead, "Vantar að tilgreina bókunarflokk fyrir skuldunaut"},
      {"an unknown posting group", departments, ledger("LC9"), anyHead, "Bókunarflokkur skuldunautar er ekki til"},
      {"a group without a department", departments, ledger("LC1"), anyHead, "Deild vantar á bókunarflokk skuldunautar"},
      {"a group of an unknown department", departments, ledger("LC2"), anyHead,
       "Deild á bókunarflokki skuldunautar er ekki til"},
      {"a sound group", departments, ledger("LC3"), anyHead, ""},
      {"an unknown department on the head", departments, ledger("LC3"),
       [](SOHeadObject& o) { o.Dim1->SetAsString("D9"); }, "Deild er ekki til"},
      {"a closed department on the head", departments, ledger("LC3"),
       [](SOHeadObject& o) { o.Dim1->SetAsString("D3"); }, "Deild er lokuð og því má ekki bóka á deildina"},
      {"no request", none, [](ARCustomerObject& c) { c.SalesOrderRequest->SetAsBoolean(true); }, anyHead,
       "Nauðsynlegt að skrá inn beiðni (tilvísun) fyrir úttekt"},
      {"no item receiver", none, [](ARCustomerObject& c) { c.UseItemReceiver->SetAsBoolean(true); }, anyHead,
       "Vantar að tilgreina vörumóttanda"},
      {"another customer's receiver", none, [](ARCustomerObject& c) { c.UseItemReceiver->SetAsBoolean(true); },
       [](SOHeadObject& o) { o.ItemReceiver->SetAsString("R2"); },
       "Valin vörumóttkandi er ekki til fyrir valin skuldunaut"},
      {"the customer's receiver", none, [](ARCustomerObject& c) { c.UseItemReceiver->SetAsBoolean(true); },
       [](SOHeadObject& o) { o.ItemReceiver->SetAsString("R1"); }, ""},
      {"a claim slip without an identity number", claimSlip, anyCustomer, claim(""),
       "Kennitala er röng eða hana vantar þar sem gerð sölureiknings er Kröfuseðill."},
      {"a claim slip of ten zeros", claimSlip, anyCustomer, claim("0000000000"),
       "Kennitala er röng eða hana vantar"},
      {"a claim slip of a wrong number", claimSlip, anyCustomer, claim("0101302979"),
       "Kennitala er röng eða hana vantar"},
      {"a claim slip of a lawful number", claimSlip, anyCustomer, claim("0101302989"), ""},
      {"an unknown currency", currencies, anyCustomer,
       [](SOHeadObject& o) {
         o.CurrencyCode->SetAsString("XYZ");
         o.Exchange->SetAsFloat(1);
       },
       "Gjaldmiðillinn XYZ er ekki til"},
      {"another currency than the customer's fixed one", currencies,
       [](ARCustomerObject& c) {
         c.CurrencyFixed->SetAsBoolean(true);
         c.CurrencyCode->SetAsString("USD");
       },
       [](SOHeadObject& o) {
         o.CurrencyCode->SetAsString("EUR");
         o.Exchange->SetAsFloat(150);
       },
       "Skuldunautur 100 er með fastan gjaldmiðil USD.  Reikningur má því ekki vera í gjaldmiðlinum EUR"},
  };
  for (const Case& c : cases) {
    // Turns the settings off before the case switches on its own, so none is carried over from the
    // case before.
    for (int32_t setting : {2, 5, 32}) db_->SetGeCtrlNumber(setting, 0);
    c.Setting();
    EditCustomer([&](ARCustomerObject& o) {
      // The customer is stored, so the terms of the previous case are cleared first and the case's
      // own change comes after them.
      o.LedgerCode->SetAsString("");
      o.SalesOrderRequest->SetAsBoolean(false);
      o.UseItemReceiver->SetAsBoolean(false);
      o.CurrencyFixed->SetAsBoolean(false);
      o.CurrencyCode->SetAsString("");
      c.Customer(o);
    });
    const std::string message = CheckHead(c.Head);
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Name;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Name << ": " << message;
  }
  for (int32_t setting : {2, 5, 32}) db_->SetGeCtrlNumber(setting, 0);
  // A missing department warns where the posting asks for one.
  db_->SetGeCtrlNumber(2, 1);
  // LC3 is the sound group, so no posting group rule can refuse the head and the missing
  // department is left as a warning.
  EditCustomer([](ARCustomerObject& o) { o.LedgerCode->SetAsString("LC3"); });
  db_->SetGeCtrlNumber(11, 1);
  db_->SetGeCtrlNumber(24920, 1);
  std::vector<std::string> warnings;
  EXPECT_EQ(CheckHead([](SOHeadObject&) {}, &warnings), "");
  // Looks for the whole text among the warnings, as other entries may stand beside it.
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Vantar að skrá deild í haus á reikningi"), warnings.end());
  // Takes the department rules out again before the period is tested.
  db_->SetGeCtrlNumber(2, 0);
  // A closed period refuses an invoice but not a quote.
  _TTableGeAccountPeriod periods(db_.get());
  periods.Open();
  periods.First();
  // Edit needs a record to work on, so an empty period table ends the test here.
  ASSERT_FALSE(periods.Eof());
  periods.Edit();
  periods.Obj().PeriodClosed->SetAsBoolean(true);
  periods.Post();
  EXPECT_TRUE(Contains(CheckHead([](SOHeadObject&) {}),
                       "Bókhaldstímabil er lokað eða Mánuður er lokaður samkvæmt bókhaldstímabili"));
  // The same date in the same closed period; the sales type alone makes the difference.
  EXPECT_EQ(CheckHead([](SOHeadObject& o) { o.SalesType->SetAsInteger(2); }), "");
}

TEST_F(SoValidationTest, TheCreditLimitAndTheMostPerInvoice) {
  _TTableARTrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Customer->SetAsString("100");
  t.Obj().JournalDate->SetAsDate(today_);
  // The customer already owes 900, and an invoice is tested together with this balance.
  t.Obj().Amount->SetAsFloat(900);
  t.Post();
  struct Case {
    double Limit, Most, Total;
    int32_t SalesType;
    int32_t AllowOrders;  // setting 24789
    const char* Expected;
  };
  // With a limit of 1000 an invoice of 150 makes 1050 and is refused, while 50 makes 950 and
  // passes. In the row with a most of 100 the invoice breaks both rules, and the message must be
  // the one about the single invoice, so that rule is tested first.
  const Case cases[] = {
      {1000, 0, 150, 0, 0, "Skuldunautur er kominn yfir skuldamark"},
      {1000, 0, 50, 0, 0, ""},
      {0, 0, 150, 0, 0, ""},  // no limit
      {1000, 100, 150, 0, 0, "Upphæð reiknings er hærri en leyfilegt úttektarhámark"},
      {1000, 0, 150, 1, 0, "Skuldunautur er kominn yfir skuldamark"},  // an order is tested
      {1000, 0, 150, 1, 1, ""},                                      // unless the setting allows it
      {1000, 0, 150, 2, 0, ""},                                      // a quote never
  };
  for (const Case& c : cases) {
    EditCustomer([&](ARCustomerObject& o) {
      o.CreditLimit->SetAsFloat(c.Limit);
      o.CreditMax->SetAsFloat(c.Most);
    });
    // Written for each case, so an allowance for orders does not last into the next one.
    db_->SetGeCtrlNumber(24789, c.AllowOrders);
    const std::string message = CheckHead([&](SOHeadObject& o) {
      o.SalesType->SetAsInteger(c.SalesType);
      o.TotalAmount->SetAsFloat(c.Total);
    });
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Limit << " " << c.Total << " " << c.SalesType;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Limit << " " << c.Total << ": " << message;
  }
  // The same test without a message; a point-of-sale document is never over.
  EditCustomer([](ARCustomerObject& o) { o.CreditLimit->SetAsFloat(1000); });
  // Asks the head directly, without Validate: 900 owed and 150 on the invoice are over 1000.
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Obj().TotalAmount->SetAsFloat(150);
  EXPECT_TRUE(head_->IsOverCreditLimit());
  head_->Obj().Origin->SetAsInteger(5);
  EXPECT_FALSE(head_->IsOverCreditLimit());
  // Gives the reason as text, so an empty answer means the limit is not exceeded.
  EXPECT_EQ(head_->OverCreditLimit(), "");
  head_->Cancel();
}

TEST_F(SoValidationTest, TheLinesMustAddUpToTheHeadAndTheirItemsBeActive) {
  // Undoes the set-up's standalone mode, since here the lines belong to a real head.
  lines_->IsStandalone = false;
  // Has to come before the lines are written, so that posting them carries their amounts to the
  // head's total.
  head_->ActiveDetail(lines_.get());
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Obj().SalesPerson->SetAsString("S1");
  head_->Obj().InvoiceDate->SetAsDate(today_);
  head_->OKToCreateEmptyRecord = true;
  // Stored before its first line, so that the line has a head record to belong to.
  head_->Post();
  lines_->Insert();
  lines_->Obj().ItemCode->SetAsString("A1");
  lines_->Obj().Quantity->SetAsFloat(1);
  lines_->Obj().UnitPrice->SetAsFloat(100);
  lines_->Post();
  // The head is opened for editing once and the cases change its fields in memory; the Cancel
  // after the loop throws the changes away.
  head_->Edit();
  struct Case {
    double Shift;
    int32_t Origin, CreditOf;
    bool Error, Warning;
  };
  // The same shift of 1 is an error on an ordinary invoice and a warning on a credit note, which
  // is known by the number of the invoice it credits, here 77.
  const Case cases[] = {
      {0, 0, 0, false, false},
      {1, 0, 0, true, false},
      {1, 0, 77, false, true},   // a credit note only warns
      {5, 5, 0, false, false},  // point of sale: within ten units of the last decimal (whole krónur)
      {11, 5, 0, true, false},
  };
  // Read from the head and not worked out, so the test does not depend on how tax is added to the
  // line of 100.
  const double total = head_->Obj().TotalCurAmount->AsFloat();
  for (const Case& c : cases) {
    // Always set from the original total, so the shifts do not add up from case to case.
    head_->Obj().TotalCurAmount->SetAsFloat(total + c.Shift);
    head_->Obj().Origin->SetAsInteger(c.Origin);
    head_->Obj().RefCreditInvoiceNumber->SetAsInteger(c.CreditOf);
    std::vector<std::string> warnings;
    std::string message;
    try {
      head_->Validate(&warnings);
    } catch (const EzvDatabaseError& e) {
      message = e.Message;
    }
    EXPECT_EQ(Contains(message, "Summa lína á reikningi stemmir ekki"), c.Error) << c.Shift << " " << message;
    // Holds for the refused cases too: an error leaves the warnings empty.
    EXPECT_EQ(!warnings.empty(), c.Warning) << c.Shift;
  }
  head_->Cancel();
  // A line of an inactive item, counted from 1.
  Item("X1", [](InItemObject& o) { o.Inactive->SetAsBoolean(true); });
  head_->Insert();
  head_->Obj().Customer->SetAsString("100");
  head_->Obj().SalesPerson->SetAsString("S1");
  head_->Obj().InvoiceDate->SetAsDate(today_);
  head_->Post();
  for (const char* item : {"A1", "X1"}) {
    lines_->Insert();
    lines_->Obj().ItemCode->SetAsString(item);
    lines_->Obj().Quantity->SetAsFloat(1);
    lines_->Post();
  }
  try {
    // Validates the posted head together with its linked lines; null means that no warnings are
    // wanted.
    head_->Validate(nullptr);
    ADD_FAILURE() << "an inactive item passed";
  } catch (const EzvDatabaseError& e) {
    EXPECT_TRUE(Contains(e.Message, "Vörunúmer er óvirkt í línu 2, vörunúmer X1")) << e.Message;
  }
}

TEST_F(SoValidationTest, OnlyAnUnprintedUnnumberedInvoiceOrAnotherTypeMayBeDeleted) {
  struct Case {
    int32_t SalesType, Number;
    bool Printed, Posted, Allowed;
  };
  // A number or a printout alone is enough to protect an invoice. A quote may go even with both,
  // and a posted head may not go even with neither.
  const Case cases[] = {
      {0, 0, false, false, true},  {0, 7, false, false, false}, {0, 0, true, false, false},
      {2, 7, true, false, true},   {0, 0, false, true, false},
  };
  for (const Case& c : cases) {
    // The posted head derives from the sales head, so both fit the same pointer and CanDelete
    // answers by the actual class.
    std::unique_ptr<_TTableSoHead> h = c.Posted ? std::make_unique<_TTableSoPostedHead>(db_.get())
                                                : std::make_unique<_TTableSoHead>(db_.get());
    h->Open();
    // The record is never posted; CanDelete judges the values in the buffer.
    h->Insert();
    h->Obj().SalesType->SetAsInteger(c.SalesType);
    h->Obj().InvoiceNumber->SetAsInteger(c.Number);
    h->Obj().Printed->SetAsBoolean(c.Printed);
    std::string text;
    EXPECT_EQ(h->CanDelete(text), c.Allowed) << c.SalesType << " " << c.Number << " " << c.Printed;
    // A posted head is refused too, but not in these words, so the text is expected only from the
    // plain head.
    EXPECT_EQ(Contains(text, "Prentaða sölureikninga má ekki fella!"), !c.Allowed && !c.Posted);
    h->Cancel();
  }
}

TEST_F(SoValidationTest, LineRulesByCase) {
  db_->SetGeCtrlNumber(24805, 1);
  db_->SetGeCtrlNumber(25738, 1);  // units linked to items
  // Customer 300 takes e-invoices and customer 100 does not; the last two checks of this test turn
  // on that difference.
  Write<_TTableARCustomer>([](ARCustomerObject& o) {
    o.Number->SetAsString("300");
    o.UBLInvoices->SetAsBoolean(true);
  });
  Item("B1", [](InItemObject& o) {
    o.UnitCode->SetAsString("STK");
    o.UseBatchStock->SetAsBoolean(true);
  });
  // The batch table asks for an expiry date; a batch brought in from elsewhere may lack one.
  for (const auto& [number, expiry] : {std::pair{"L1", 0u}, std::pair{"L2", DecDay(today_, 1)}})
    test::RawRow(*db_, kInBatchNumberLayout, [&](TzvTable& t) {
      t.FieldByNameZv("ItemCode")->SetAsString("B1");
      t.FieldByNameZv("BatchNumber")->SetAsString(number);
      t.FieldByNameZv("ExpiryDate")->SetAsDate(expiry);
    });
  struct Case {
    const char* Name;
    std::function<void(SOLineObject&)> Change;
    const char* Expected;
  };
  // Batch rules apply to the invoice but not to a quote: the unknown L9 is refused on the first
  // and passes on the second. The text <DONT_CHECK> in place of a number skips the lookup.
  const std::vector<Case> cases = {
      {"plain line", [](SOLineObject&) {}, ""},
      {"no item", [](SOLineObject& o) { o.ItemCode->SetAsString(""); }, "Vörunúmer má ekki vanta"},
      {"unknown item", [](SOLineObject& o) { o.ItemCode->SetAsString("ZZ"); }, "Vörunúmer er ekki til"},
      {"unit not the item's", [](SOLineObject& o) { o.UnitCode->SetAsString("KG"); }, "ekki tengd við vörunúmer"},
      {"unknown price group", [](SOLineObject& o) { o.VarGroup->SetAsString("X"); }, "Verðflokkun \"X\"er ekki til!"},
      {"unknown batch", [](SOLineObject& o) {
         o.ItemCode->SetAsString("B1");
         o.BatchNumber->SetAsString("L9");
       }, "Lota finnst ekki"},
      {"batch not checked", [](SOLineObject& o) {
         o.ItemCode->SetAsString("B1");
         o.BatchNumber->SetAsString("<DONT_CHECK>");
       }, ""},
      {"batch without expiry", [](SOLineObject& o) {
         o.ItemCode->SetAsString("B1");
         o.BatchNumber->SetAsString("L1");
       }, ""},
      {"expired batch", [](SOLineObject& o) {
         o.ItemCode->SetAsString("B1");
         o.BatchNumber->SetAsString("L2");
       }, "Lota er komin fram yfir fyrningardag"},
      {"quote with unknown batch", [](SOLineObject& o) {
         o.SalesType->SetAsInteger(2);
         o.ItemCode->SetAsString("B1");
         o.BatchNumber->SetAsString("L9");
       }, ""},
  };
  for (const Case& c : cases) {
    // The batch cases leave the unit at STK, which B1 shares with A1, so the unit rule does not
    // get in the way.
    const std::string message = CheckLine(c.Change);
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Name;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Name << ": " << message;
  }
  // The batch without expiry got its warehouse row while it was checked.
  EXPECT_TRUE(BatchWarehouseExists(*db_, "B1", "L1", "", false));

  // Settings that bring rules in: warehouses, the department, the e-invoice units.
  db_->SetGeCtrlNumber(10, 1);
  // CheckLine sets no warehouse, so turning the setting on is enough to break the rule.
  EXPECT_TRUE(Contains(CheckLine([](SOLineObject&) {}), "Birgðageymslu má ekki vanta"));
  // Each setting is put back before the next is tried; otherwise its rule could refuse the line
  // first.
  db_->SetGeCtrlNumber(10, 0);
  db_->SetGeCtrlNumber(24, 1);
  // The line names no department, and under this setting that counts as one that does not exist.
  EXPECT_TRUE(Contains(CheckLine([](SOLineObject&) {}), "Deild er ekki til"));
  db_->SetGeCtrlNumber(24, 0);
  db_->SetGeCtrlNumber(25732, 1);
  db_->SetGeCtrlNumber(24904, 0);
  EXPECT_EQ(CheckLine([](SOLineObject&) {}), "") << "a customer who receives no e-invoices";
  // The same line with the same unit as just above; the customer who takes e-invoices makes the
  // unit count.
  EXPECT_TRUE(Contains(CheckLine([](SOLineObject& o) { o.Customer->SetAsString("300"); }),
                       "Eining finnst ekki í einingatöflu"));
}

// The line rules that settings, the salesperson and the item's own data bring in: the item's VAT
// code, a bill for a produced item, the salesperson's own warehouse, a closed batch, the project,
// and a fee item that is not there.
TEST_F(SoValidationTest, LineRulesOfTheItemSalespersonBatchProjectAndFee) {
  db_->SetGeCtrlNumber(24805, 1);
  // A blank code counts as missing, while the ZZ of the next item counts as unknown; the two have
  // different messages.
  Item("NV", [](InItemObject& o) { o.SalesTaxCode->SetAsString(" "); });
  Item("NX", [](InItemObject& o) { o.SalesTaxCode->SetAsString("ZZ"); });
  // Item class 4 is a produced item, which needs a bill of materials; none is written for K1.
  Item("K1", [](InItemObject& o) { o.ItemClass->SetAsInteger(4); });
  // NOFEE is never written as an item, so FE points to a fee that is not there.
  Item("FE", [](InItemObject& o) { o.ExtraFeeItemCode->SetAsString("NOFEE"); });
  Item("B1", [](InItemObject& o) { o.UseBatchStock->SetAsBoolean(true); });
  test::RawRow(*db_, kInBatchNumberLayout, [&](TzvTable& t) {
    t.FieldByNameZv("ItemCode")->SetAsString("B1");
    t.FieldByNameZv("BatchNumber")->SetAsString("L3");
    // Thirty days ahead, so the expiry rule is met and the closed mark is the reason for the
    // refusal.
    t.FieldByNameZv("ExpiryDate")->SetAsDate(IncDay(today_, 30));
    t.FieldByNameZv("Closed")->SetAsBoolean(true);
  });
  // Bound to warehouse BG1. CheckLine names no salesperson, so the warehouse rule applies just to
  // the cases that choose S9.
  Write<_TTableGeSalesPerson>([](GeSalesPersonObject& o) {
    o.Number->SetAsString("S9");
    o.Warehouse->SetAsString("BG1");
  });
  Write<_TTableGEDim2>([](GeDim2Object& o) {
    o.Number->SetAsString("V9");
    o.Closed->SetAsBoolean(true);
  });
  struct Case {
    const char* Name;
    std::function<void()> Setting;
    std::function<void(SOLineObject&)> Change;
    const char* Expected;
  };
  auto none = [] {};
  auto item = [](const char* code) { return [code](SOLineObject& o) { o.ItemCode->SetAsString(code); }; };
  // Near misses that must pass are listed beside the failures: "bg1" matches BG1 because case does
  // not count, a blank project is no project, and FE is accepted as long as setting 25736 is off.
  const std::vector<Case> cases = {
      {"no VAT code", none, item("NV"), "Sölu VSK flokkur vörunúmers vantar"},
      {"an unknown VAT code", none, item("NX"), "Sölu VSK flokkur vörunúmers er ekki til"},
      {"a produced item without a bill", none, item("K1"), "Finn ekki uppskrift fyrir vörunúmer \"K1\"."},
      {"another warehouse than the salesperson's", none,
       [](SOLineObject& o) {
         o.SalesPerson->SetAsString("S9");
         o.Warehouse->SetAsString("BG2");
       },
       "Sölumaður má ekki taka út úr þessari birgðageymslu"},
      {"the salesperson's warehouse", none,
       [](SOLineObject& o) {
         o.SalesPerson->SetAsString("S9");
         o.Warehouse->SetAsString("bg1");
       },
       ""},
      {"a closed batch", none,
       [](SOLineObject& o) {
         o.ItemCode->SetAsString("B1");
         o.BatchNumber->SetAsString("L3");
       },
       "Lota er lokuð"},
      {"an unknown project", [&] { db_->SetGeCtrlNumber(48, 1); },
       [](SOLineObject& o) { o.Dim2->SetAsString("V7"); }, "Verkefni er ekki til í verkefnaskrá"},
      {"a closed project", [&] { db_->SetGeCtrlNumber(48, 1); },
       [](SOLineObject& o) { o.Dim2->SetAsString("V9"); }, "Verkefni er lokað og því má ekki bóka á verkefnið"},
      {"no project", [&] { db_->SetGeCtrlNumber(48, 1); }, [](SOLineObject& o) { o.Dim2->SetAsString(" "); }, ""},
      {"a fee item not there", [&] { db_->SetGeCtrlNumber(25736, 1); }, item("FE"),
       "Vörunúmer NOFEE fyrir vörugjald er ekki til."},
      {"fee items not in use", none, item("FE"), ""},
  };
  for (const Case& c : cases) {
    // Cleared before the case's own setting, so the last case really runs with fee items off after
    // the one that turned them on.
    for (int32_t setting : {48, 25736}) db_->SetGeCtrlNumber(setting, 0);
    c.Setting();
    const std::string message = CheckLine(c.Change);
    if (*c.Expected == 0)
      EXPECT_EQ(message, "") << c.Name;
    else
      EXPECT_TRUE(Contains(message, c.Expected)) << c.Name << ": " << message;
  }
}

TEST_F(SoValidationTest, TheQuantityMustBeInStockUnlessNegativeStockIsAllowed) {
  // The two items differ in whether they allow negative stock, and neither has any stock here.
  Item("P1", [](InItemObject& o) { o.NegativeInventory->SetAsBoolean(false); });
  Item("N1", [](InItemObject& o) { o.NegativeInventory->SetAsBoolean(true); });
  struct Case {
    int32_t SalesType;
    const char* Item;
    double Quantity;
    bool Answer, Warning;
    const char* Message;
  };
  // A shortage answers false even when it is only a warning; the separate flag tells the caller
  // whether the line may still go through. Item P1 stops an invoice of 5 but only warns on an
  // order, and N1 warns on the invoice too. With quantity 0 there is nothing to take, so the
  // answer is true.
  const Case cases[] = {
      // Nothing on hand: a new line of 5 is more than the stock holds.
      {0, "P1", 5, false, false, "Ekki er til nægjanlegt magn á lager"},
      {1, "P1", 5, false, true, "Ekki er til nægjanlegt magn á lager"},  // an order only warns
      {0, "N1", 5, false, true, "Magn á lager fer niður fyrir 0"},
      {2, "P1", 5, true, false, ""},  // a quote takes no stock
      {0, "P1", 0, true, false, ""},
  };
  for (const Case& c : cases) {
    lines_->Insert();
    lines_->Obj().SalesType->SetAsInteger(c.SalesType);
    lines_->Obj().ItemCode->SetAsString(c.Item);
    lines_->Obj().Quantity->SetAsFloat(c.Quantity);
    std::string message;
    // Set afresh for each case, so a warning left by the case before cannot be mistaken for a new
    // one.
    bool warning = false;
    EXPECT_EQ(lines_->CheckLineQuantity(message, warning, false), c.Answer) << c.SalesType << " " << c.Item;
    EXPECT_EQ(warning, c.Warning) << c.SalesType << " " << c.Item;
    EXPECT_TRUE(Contains(message, c.Message)) << message;
    // Drops the unsaved line, so the quantities tried here never reach the stock that the next
    // case is measured against.
    lines_->Cancel();
  }
}

}  // namespace
}  // namespace zv::testing
