// The purchase-invoice journal on a small company: the automatic VAT line of an expense line
// (made, updated, removed, and refused where an ordinary line holds its place), the head's totals,
// the explanatory text read back as typed, a head deleted without a line table taking its lines,
// VAT lines and breakdown rows, the message of a received invoice set back, and the services of
// approval, due date, line sums and units fit for UBL documents; the filter on heads on hold.
#include <gtest/gtest.h>

#include <functional>

#include "engine/table_ids.h"
#include "engine/zv_field.h"
#include "foundation/exception.h"
#include "foundation/packed_dates.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_invoice_services.h"
#include "tables/ap/ap_numbers.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ar/ar_terms.h"
#include "foundation/locale_manager.h"
#include "tables/ge/customs_lists.h"
#include "tables/ge/edoc_notifications.h"
#include "tables/ge/tax_codes.h"
#include "tables/gl/gl_account.h"
#include "tables/in/unit_tables.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

constexpr const char* kVatAccount = "2000";     // carries I24
constexpr const char* kPlainAccount = "3000";   // no VAT code

class APInvoice : public CompanyTest {
protected:
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }
  void SetUp() override {
    CompanyTest::SetUp();
    Post<_TTableGETaxCodes>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("I24");
      t.FieldByNameZv("TaxType")->SetAsInteger(0);
      t.FieldByNameZv("Percent")->SetAsFloat(24);
      t.FieldByNameZv("AccountNumber")->SetAsString("7210");
    });
    for (auto [number, code] : {std::pair{kVatAccount, "I24"}, std::pair{kPlainAccount, ""}, std::pair{"7210", ""}})
      Post<_TTableGLAccount>([&](TzvTable& t) {
        t.FieldByNameZv("Number")->SetAsString(number);
        t.FieldByNameZv("TaxCode")->SetAsString(code);
      });
    Post<_TTableAPVendor>([](TzvTable& t) {
      t.FieldByNameZv("Number")->SetAsString("10");
      t.FieldByNameZv("PaymentTerm")->SetAsString("");
    });
    heads_ = std::make_unique<_TTableAPInvoiceHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableAPInvoiceLine>(db_.get());
    lines_->Open();
    lines_->ActiveMaster(heads_.get());
  }
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    CompanyTest::TearDown();
  }
  template <class T>
  int32_t Post(const std::function<void(TzvTable&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
    return t.FieldByNameZv("RecordId") ? t.FieldByNameZv("RecordId")->AsInteger() : 0;
  }
  int32_t AddHead(const std::function<void(APInvoiceHeadObject&)>& more = {}) {
    heads_->Insert();
    APInvoiceHeadObject& h = heads_->Obj();
    h.Vendor->SetAsString("10");
    h.InvoiceNumber->SetAsString("R-1");
    h.InvoiceDate->SetAsInteger(static_cast<int32_t>(PackDate(2024, 3, 1)));
    if (more) more(h);
    heads_->Post();
    return h.RecordId->AsInteger();
  }
  void AddLine(const char* account, double gross) {
    lines_->Insert();
    lines_->Obj().Account->SetAsString(account);
    lines_->Obj().CurAmount->SetAsFloat(gross);
    lines_->Post();
  }
  // (sequence, line type, Code_, amount) of the head's lines in order.
  std::vector<std::tuple<int, int, int, double>> Lines(int32_t headId) {
    _TTableAPInvoiceLine t(db_.get());
    t.Open();
    t.SetIndexNumber(0);
    t.SetRange({Variant(headId)}, {Variant(headId)});
    std::vector<std::tuple<int, int, int, double>> out;
    for (t.First(); !t.Eof(); t.Next())
      out.emplace_back(t.Obj().SequenceNumber->AsInteger(), t.Obj().LineType->AsInteger(), t.Obj().Code_->AsInteger(),
                       t.Obj().CurAmount->AsFloat());
    return out;
  }
  std::unique_ptr<_TTableAPInvoiceHead> heads_;
  std::unique_ptr<_TTableAPInvoiceLine> lines_;
};

using Rows = std::vector<std::tuple<int, int, int, double>>;

TEST_F(APInvoice, VatLineFollowsItsLineAndTheHeadKeepsTheTotals) {
  const int32_t head = AddHead();
  AddLine(kVatAccount, 12400);
  const int seq = lines_->Obj().SequenceNumber->AsInteger();
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 1, 10000}, {seq + 1, 1, 2, 2400}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 12400);
  // Posted again, the VAT line is updated, not added.
  lines_->Edit();
  lines_->Obj().CurAmount->SetAsFloat(24800);
  lines_->Post();
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 1, 20000}, {seq + 1, 1, 2, 4800}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 24800);
  // Moved to an account without VAT, the line loses its VAT line.
  lines_->Edit();
  lines_->Obj().Account->SetAsString(kPlainAccount);
  lines_->Obj().TaxCode->SetAsString("");
  lines_->Post();
  EXPECT_EQ(Lines(head), (Rows{{seq, 0, 0, 20000}}));
  EXPECT_DOUBLE_EQ(heads_->Obj().LedgerTotal->AsFloat(), 20000);
}

TEST_F(APInvoice, AnOrdinaryLineInTheVatLinesPlaceIsNeverOverwritten) {
  const int32_t head = AddHead();
  AddLine(kPlainAccount, 500);
  const int first = lines_->Obj().SequenceNumber->AsInteger();
  // A line numbered directly after the first, as a line inserted between two gets.
  lines_->Insert();
  lines_->Obj().SequenceNumber->SetAsInteger(first + 1);
  lines_->Obj().Account->SetAsString(kPlainAccount);
  lines_->Obj().CurAmount->SetAsFloat(700);
  lines_->Post();
  const Rows before = Lines(head);
  ASSERT_EQ(std::get<0>(before[1]), first + 1);
  lines_->First();
  lines_->Edit();
  lines_->Obj().Account->SetAsString(kVatAccount);
  EXPECT_THROW(lines_->Post(), Exception);
  lines_->Cancel();
  EXPECT_EQ(Lines(head), before);
}

TEST_F(APInvoice, ExplanatoryTextReadsBackAsTyped) {
  heads_->Insert();
  heads_->Obj().Vendor->SetAsString("10");
  heads_->FieldByNameZv("DescText")->SetAsString("Afsláttur kemur á næsta reikning.");
  heads_->Post();
  _TTableAPInvoiceHead again(db_.get());
  TzvField* desc = nullptr;
  again.Open();
  desc = again.FieldByNameZv("DescText");
  desc->SetActive(true);
  again.First();
  EXPECT_EQ(desc->AsString(), "Afsláttur kemur á næsta reikning.\r\n");
}

TEST_F(APInvoice, AHeadAloneDeletesItsLinesAndSetsItsMessageBack) {
  const int32_t received = Post<_TTableGeUBLHead>([](TzvTable& t) {
    t.FieldByNameZv("MessageProcessStatus")->SetAsInteger(1);
    t.FieldByNameZv("MessageDestination")->SetAsInteger(1);
  });
  const int32_t named = Post<_TTableGeUBLHead>([](TzvTable& t) {
    t.FieldByNameZv("MessageProcessStatus")->SetAsInteger(1);
    t.FieldByNameZv("MessageDestination")->SetAsInteger(1);
  });
  const int32_t fromMessage = AddHead([&](APInvoiceHeadObject& h) {
    h.InvoiceOrigin->SetAsInteger(1);
    h.OriginRecordId->SetAsInteger(received);
  });
  AddLine(kVatAccount, 1240);
  Post<_TTableAPInvoiceLineBreakdown>([&](TzvTable& t) {
    t.FieldByNameZv("VendorNumber")->SetAsString("10");
    t.FieldByNameZv("InvoiceNumber")->SetAsString("R-1");
    t.FieldByNameZv("InvoiceLineSequenceNumber")->SetAsInteger(lines_->Obj().SequenceNumber->AsInteger());
  });
  const int32_t byHand = AddHead([&](APInvoiceHeadObject& h) {
    h.InvoiceNumber->SetAsString("R-2");
    h.OriginRecordId->SetAsInteger(named);
  });
  AddLine(kVatAccount, 620);
  lines_->ActiveMaster(nullptr);
  // A head table alone, as a screen without its lines would delete.
  _TTableAPInvoiceHead alone(db_.get());
  alone.Open();
  for (int32_t id : {fromMessage, byHand}) {
    ASSERT_TRUE(alone.Findkey({Variant(id)}));
    alone.Delete();
    EXPECT_TRUE(Lines(id).empty());
  }
  _TTableAPInvoiceLineBreakdown breakdown(db_.get());
  breakdown.Open();
  EXPECT_EQ(breakdown.RecordCount(), 0);
  _TTableGeUBLHead messages(db_.get());
  messages.Open();
  ASSERT_TRUE(messages.Findkey({Variant(received)}));
  EXPECT_EQ(messages.Obj().MessageProcessStatus->AsInteger(), 0);
  EXPECT_EQ(messages.Obj().MessageDestination->AsInteger(), 0);
  ASSERT_TRUE(messages.Findkey({Variant(named)}));
  EXPECT_EQ(messages.Obj().MessageProcessStatus->AsInteger(), 1);
  EXPECT_EQ(messages.Obj().MessageDestination->AsInteger(), 1);
  // Set to another status the message keeps its destination.
  EXPECT_TRUE(ChangeGeUBLMessageProcessStatus(*db_, named, 2));
  EXPECT_FALSE(ChangeGeUBLMessageProcessStatus(*db_, 9999, 0));
}

TEST_F(APInvoice, ApprovalsDueDatesAndLineSums) {
  TzvDefaultDatabase& db = *db_;
  EXPECT_EQ(GetApVendorApprovals(db, "10"), nullptr);
  {
    _TTableAPVendor v(db_.get());
    v.Open();
    v.SetIndexNumber(1);
    ASSERT_TRUE(v.Findkey({Variant("10")}));
    v.Edit();
    v.Obj().Approve->SetAsBoolean(true);
    v.Obj().PaymentTerm->SetAsString("15D");
    v.Post();
  }
  auto approvers = GetApVendorApprovals(db, "10");
  ASSERT_NE(approvers, nullptr);
  EXPECT_TRUE(approvers->empty());
  // The payment term's whole rule: the 15th of the month, not the invoice date.
  Post<_TTableARPaymentTerms>([](TzvTable& t) {
    t.FieldByNameZv("Code")->SetAsString("15D");
    t.FieldByNameZv("MonthDay")->SetAsInteger(15);
  });
  EXPECT_EQ(APVendorDueDate(db, "10", PackDate(2024, 1, 5)), PackDate(2024, 1, 15));
  EXPECT_EQ(APVendorDueDate(db, "99", PackDate(2024, 1, 5)), PackDate(2024, 1, 5));
  const int32_t head = AddHead([](APInvoiceHeadObject& h) { h.CurAmount->SetAsFloat(1240); });
  AddLine(kVatAccount, 1240);
  EXPECT_TRUE(APInvoiceHeadAndLinesMatch(db, head));
  heads_->Edit();
  heads_->Obj().CurAmount->SetAsFloat(1241);
  heads_->Post();
  EXPECT_FALSE(APInvoiceHeadAndLinesMatch(db, head));
  EXPECT_EQ(APTotalPaymentOnInvoice(db, head), 0);
}

TEST_F(APInvoice, UnitsFitForUBLDocuments) {
  // STK names a UBL unit, H87 is one, XX is a constant of another kind and names none.
  for (auto [code, ubl] : {std::pair{"STK", "C62"}, std::pair{"H87", ""}, std::pair{"XX", "ZZ"}})
    Post<_TTableInUnits>([&](TzvTable& t) {
      t.FieldByNameZv("Code")->SetAsString(code);
      t.FieldByNameZv("UBLUnit")->SetAsString(ubl);
    });
  for (auto [key, kind] : {std::pair{"C62", 1}, std::pair{"H87", 1}, std::pair{"XX", 2}})
    Post<_TTableUBLConstant>([&](TzvTable& t) {
      t.FieldByNameZv("Key")->SetAsString(key);
      t.FieldByNameZv("ConstantCategory")->SetAsInteger(kind);
    });
  struct Case {
    const char* Country;
    int32_t Send, Receive;  // USEUBLTRANSFER, USEUBLRECEIVEINVOICE
    const char* Unit;
    bool Valid;
    int32_t Error;
    const char* Text;
    const char* Given;  // the unit on the line before UBLAssignINItemUnitCode with Unit as the item's
    const char* After;
  };
  const Case cases[] = {
      {"IS", 0, 0, "NONE", true, 0, "", "", ""},  // UBL not in use
      {"IS", 2, 2, "NONE", true, 0, "", "", ""},  // only 1 means in use
      {"SE", 1, 1, "NONE", true, 0, "", "", ""},
      {"SE", 1, 1, "STK", true, 0, "", "", ""},
      {"IS", 1, 0, "NONE", false, 448, "Eining finnst ekki í einingatöflu", "", ""},
      {"IS", 0, 1, "XX", false, 447, "Eining er ekki lögleg UBL eining. Sjá einingatöflu í birgðakerfi", "", ""},
      {"IS", 0, 1, "H87", true, 0, "", "  ", "H87"},
      {"IS", 1, 0, "STK", true, 0, "", "", "STK"},
      {"IS", 1, 0, "STK", true, 0, "", "KG", "KG"},
  };
  const std::string country = _SystemCountry;
  for (const Case& c : cases) {
    _SystemCountry = c.Country;
    db_->SetGeCtrlNumber(25732, c.Send);
    db_->SetGeCtrlNumber(25776, c.Receive);
    int32_t error = -1;
    std::string text = "stale";
    EXPECT_EQ(UBLValidINItemsUnitCode(*db_, c.Unit, error, text), c.Valid) << c.Country << " " << c.Unit;
    EXPECT_EQ(error, c.Error) << c.Country << " " << c.Unit;
    EXPECT_EQ(text, c.Text) << c.Country << " " << c.Unit;
    std::string unit = c.Given;
    EXPECT_EQ(UBLAssignINItemUnitCode(*db_, unit, c.Unit), std::string(c.After) != c.Given) << c.Country << " " << c.Unit;
    EXPECT_EQ(unit, c.After) << c.Country << " " << c.Unit;
  }
  _SystemCountry = country;
}

TEST_F(APInvoice, OnHoldFilterFollowsTheLedgerEntry) {
  // Three heads: one whose ledger entry is on hold, one whose entry is not, one without entry.
  std::vector<int32_t> entries;
  for (int32_t status : {1, 0}) {
    _TTableAPTrans t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Vendor->SetAsString("10");
    t.Obj().Amount->SetAsFloat(100);
    t.Obj().APPaymentStatus->SetAsInteger(status);
    t.Post();
    entries.push_back(t.Obj().RecordId->AsInteger());
  }
  for (const char* number : {"R-HOLD", "R-FREE", "R-NONE"})
    AddHead([&](APInvoiceHeadObject& h) {
      h.InvoiceNumber->SetAsString(number);
      if (std::string(number) != "R-NONE") h.APTransactionId->SetAsInteger(entries[number[2] == 'H' ? 0 : 1]);
    });
  auto numbers = [this] {
    std::vector<std::string> out;
    for (heads_->First(); !heads_->Eof(); heads_->Next()) out.push_back(heads_->Obj().InvoiceNumber->AsString());
    return out;
  };
  heads_->SetIndexNumber(0);
  heads_->FilterOnHold(true);
  EXPECT_EQ(numbers(), std::vector<std::string>{"R-HOLD"});
  heads_->FilterOnHold(false);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"R-HOLD", "R-FREE", "R-NONE"}));
}

}  // namespace
}  // namespace zv::testing

