// The vendor ledger on the demo installation, end to end: a vendor's balance over a window with
// broken months equals the sum of its entries there, an edit of an entry's date moves it out of
// the window and its delete restores the rest; editing the text of a settled entry keeps its
// settlement while changing its settled amount dissolves it; the interest records are there; the
// payment journal refuses what cannot be paid and keeps the batches the bank took; the requests
// are there, one booked; a demo purchase invoice lists its failing booking rules and passes once
// fixed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/zv_field.h"
#include "facade/default_database.h"
#include "foundation/packed_dates.h"
#include "lookups/payables_lookups.h"
#include "tables/ap/ap_balance.h"
#include "tables/ap/ap_interest_notes.h"
#include "tables/ap/ap_interest_terms.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_payment_head.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_requests.h"
#include "tables/ap/ap_settled.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/gl/gl_balances.h"
#include "vocabulary/validation_texts.h"
#include "tests/support/installation/installation_fixture.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv {
namespace {

class DemoVendorLedger : public test::InstallationTest {
protected:
  DemoVendorLedger() : InstallationTest(test::FullDemo()) {}
  void Configure(TzvDefaultDatabase& db) override { db.SetCountryDependentCode("IS"); }

  // The vendor with the most entries.
  std::string BusiestVendor() {
    _TTableAPTrans t(db_.get());
    t.Open();
    std::map<std::string, int> counts;
    for (t.First(); !t.Eof(); t.Next()) ++counts[t.Obj().Vendor->AsString()];
    std::pair<std::string, int> best;
    for (const auto& c : counts)
      if (c.second > best.second) best = c;
    return best.first;
  }

  // Debit minus credit of the vendor's entries in [from, to], straight from the ledger.
  double Summed(const std::string& vendor, uint32_t from, uint32_t to) {
    _TTableAPTrans t(db_.get());
    t.Open();
    double sum = 0;
    for (t.First(); !t.Eof(); t.Next())
      if (t.Obj().Vendor->AsString() == vendor && t.Obj().JournalDate->AsDate() >= from &&
          t.Obj().JournalDate->AsDate() <= to)
        sum += t.Obj().Amount->AsFloat();
    return sum;
  }

  double Balance(const std::string& vendor, uint32_t from, uint32_t to) {
    double debet = 0, credit = 0;
    ApVendorBalance(*db_, vendor, from, to, "", 0, debet, credit, false);
    return debet - credit;
  }

  int SettlementRows(int32_t group) {
    _TTableAPSettled s(db_.get());
    s.Open();
    s.SetIndexNumber(2);
    s.SetRange({Variant(group)}, {Variant(group)});
    int n = 0;
    for (s.First(); !s.Eof(); s.Next()) ++n;
    return n;
  }

  // The messages one validation gathers on the table ('' when it passes).
  std::string Gathered(TzvTable& t) {
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    std::string gathered;
    t.OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    try {
      t.Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    t.OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
};

TEST_F(DemoVendorLedger, BalanceOverBrokenMonthsFollowsEditsAndDeletes) {
  const int year = DateYear(MachineDate());
  const uint32_t from = PackDate(year, 1, 15), to = PackDate(year, 3, 10);
  const std::string vendor = BusiestVendor();
  ASSERT_FALSE(vendor.empty());
  EXPECT_NEAR(Balance(vendor, from, to), Summed(vendor, from, to), 0.005);
  // Plant an entry in the window, then move it out, then delete it.
  _TTableAPTrans t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Vendor->SetAsString(vendor);
  t.Obj().JournalDate->SetAsDate(PackDate(year, 2, 3));
  t.Obj().Amount->SetAsFloat(-777);
  t.Obj().Dim1->SetAsString("02");
  t.Obj().APRecordType->SetAsInteger(3);
  t.Post();
  const double before = Summed(vendor, from, to);
  EXPECT_NEAR(Balance(vendor, from, to), before, 0.005);
  t.Edit();
  t.Obj().JournalDate->SetAsDate(PackDate(year, 3, 20));
  t.Post();
  EXPECT_NEAR(Balance(vendor, from, to), before + 777, 0.005);
  double debet = 0, credit = 0;
  ApVendorBalance(*db_, vendor, from, to, "02", 1, debet, credit, false);
  t.Edit();
  t.Obj().JournalDate->SetAsDate(PackDate(year, 2, 3));
  t.Obj().Amount->SetAsFloat(-1000);
  t.Post();
  double debet2 = 0, credit2 = 0;
  ApVendorBalance(*db_, vendor, from, to, "02", 1, debet2, credit2, false);
  EXPECT_NEAR(credit2 - credit, 1000, 0.005);
  t.Delete();
  EXPECT_NEAR(Balance(vendor, from, to), before + 777, 0.005);
}

TEST_F(DemoVendorLedger, SettledEntriesKeepTheirSettlementUntilTheSettledAmountChanges) {
  _TTableAPTrans t(db_.get());
  t.Open();
  t.SetIndexNumber(0);
  int32_t settled = 0;
  for (t.First(); !t.Eof() && settled == 0; t.Next())
    if (t.Obj().SettledType->AsInteger() == 2) settled = t.Obj().RecordId->AsInteger();
  ASSERT_NE(settled, 0);
  ASSERT_TRUE(t.Findkey({Variant(settled)}));
  const int32_t id = t.Obj().SettledId->AsInteger();
  const int rows = SettlementRows(id);
  ASSERT_GE(rows, 2);
  t.Edit();
  t.Obj().Text->SetAsString("Leiðréttur texti");
  t.Post();
  EXPECT_EQ(SettlementRows(id), rows);
  t.Edit();
  t.Obj().SettleCurAmount->SetAsFloat(t.Obj().SettleCurAmount->AsFloat() / 2);
  t.Post();
  EXPECT_EQ(SettlementRows(id), 0);
}

TEST_F(DemoVendorLedger, InterestTermsRatesAndANoteWithLines) {
  _TTableAPInterestTermDate rates(db_.get());
  rates.Open();
  int n = 0;
  for (rates.First(); !rates.Eof(); rates.Next()) ++n;
  EXPECT_EQ(n, 2);
  _TTableAPInterestHead heads(db_.get());
  heads.Open();
  heads.First();
  ASSERT_FALSE(heads.Eof());
  _TTableAPInterestLine lines(db_.get());
  lines.Open();
  int ofNote = 0;
  for (lines.First(); !lines.Eof(); lines.Next())
    if (lines.Obj().HeadId->AsInteger() == heads.Obj().RecordId->AsInteger()) ++ofNote;
  EXPECT_GT(ofNote, 0);
}

TEST_F(DemoVendorLedger, PaymentJournalRefusesWhatCannotBePaidAndKeepsWhatTheBankTook) {
  _TTableAPInvoicePaymentHead heads(db_.get());
  heads.Open();
  _TTableAPInvoicePaymentLine lines(db_.get());
  lines.Open();
  lines.ActiveMaster(&heads);
  std::map<int32_t, int32_t> batchOfStatus;
  for (heads.First(); !heads.Eof(); heads.Next())
    batchOfStatus[heads.Obj().BatchStatus->AsInteger()] = heads.Obj().RecordId->AsInteger();
  ASSERT_EQ(batchOfStatus.size(), 8u);

  ASSERT_TRUE(heads.Findkey({Variant(batchOfStatus[2])}));
  std::string refusal;
  EXPECT_FALSE(heads.CanDelete(refusal));
  EXPECT_EQ(refusal, "Greiðslubunka með bunkastöðuna \"Lokið\" má ekki fella.");

  // The not-sent batch's line pays an open entry: its total is that line.
  ASSERT_TRUE(heads.Findkey({Variant(batchOfStatus[0])}));
  lines.First();
  ASSERT_FALSE(lines.Eof());
  EXPECT_DOUBLE_EQ(heads.Obj().CurTotalDebet->AsFloat(), lines.Obj().CurPayAmount->AsFloat());
  const std::string vendor = lines.Obj().VendorNumber->AsString();
  const std::string invoice = lines.Obj().InvoiceNumber->AsString();
  const int32_t paidEntry = lines.Obj().OriginId->AsInteger();
  auto newLine = [&](const std::function<void(APInvoicePaymentLineObject&)>& fill) {
    lines.Insert();
    APInvoicePaymentLineObject& l = lines.Obj();
    l.VendorNumber->SetAsString(vendor);
    l.InvoiceNumber->SetAsString(invoice);
    l.OriginType->SetAsInteger(_cbAPPostedInvoice);
    l.CurAmountUnSettled->SetAsFloat(100);
    fill(l);
    const std::string gathered = Gathered(lines);
    lines.Cancel();
    return gathered;
  };
  EXPECT_NE(newLine([](APInvoicePaymentLineObject& l) { l.CurPayAmount->SetAsFloat(150); })
                .find(MapIdToValidationText(152)),
            std::string::npos);
  ASSERT_TRUE(heads.Findkey({Variant(batchOfStatus[1])}));
  EXPECT_NE(newLine([&](APInvoicePaymentLineObject& l) {
              l.CurPayAmount->SetAsFloat(50);
              l.OriginId->SetAsInteger(paidEntry);
            }).find("Valinn reikningur lánardrottins er þegar til í greiðsludagbók"),
            std::string::npos);
  _TTableAPVendor vendors(db_.get());
  vendors.Open();
  vendors.SetIndexNumber(1);
  ASSERT_TRUE(vendors.Findkey({Variant(vendor)}));
  vendors.Edit();
  vendors.Obj().Blocked->SetAsBoolean(true);
  vendors.Post();
  EXPECT_NE(newLine([](APInvoicePaymentLineObject& l) { l.CurPayAmount->SetAsFloat(50); }).find("er lokaður"),
            std::string::npos);
  lines.ActiveMaster(nullptr);
}

TEST_F(DemoVendorLedger, ThreeRequestsOneBookedToTheLedger) {
  _TTableAPRequestHead heads(db_.get());
  heads.Open();
  int n = 0;
  int32_t booked = 0;
  for (heads.First(); !heads.Eof(); heads.Next()) {
    ++n;
    if (heads.Obj().APTransactionId->AsInteger() != 0) booked = heads.Obj().APTransactionId->AsInteger();
  }
  EXPECT_EQ(n, 3);
  _TTableAPTrans ledger(db_.get());
  ledger.Open();
  ledger.SetIndexNumber(0);
  ASSERT_TRUE(ledger.Findkey({Variant(booked)}));
  EXPECT_EQ(ledger.Obj().Origin->AsInteger(), 9);
  EXPECT_LT(ledger.Obj().Amount->AsFloat(), 0);
}

TEST_F(DemoVendorLedger, ADemoInvoiceListsItsFailingBookingRulesAndPassesOnceFixed) {
  _TTableAPInvoiceHead heads(db_.get());
  heads.Open();
  heads.ValidateForInvoiceBooking = true;
  heads.First();
  ASSERT_FALSE(heads.Eof());
  heads.Edit();
  heads.Obj().Text->SetAsString("");
  heads.Obj().Voucher->SetAsString("");
  heads.Obj().ApprovedStatus1->SetAsInteger(1);
  const std::string failing = Gathered(heads);
  for (int32_t code : {106, 110, 118}) EXPECT_NE(failing.find(MapIdToValidationText(code)), std::string::npos) << code;
  heads.Obj().Text->SetAsString("Vörukaup");
  heads.Obj().Voucher->SetAsString("IR-90001");
  heads.Obj().ApprovedStatus1->SetAsInteger(0);
  // The demo company books by department, and the open periods are this year's. The department
  // is opened to the vendor's collective account, as the user would.
  heads.Obj().Dim1->SetAsString("01");
  heads.Obj().InvoiceDate->SetAsDate(MachineDate());
  TzvTable* group = ApLedgerCode(*db_, heads.Obj().Vendor->AsString());
  ASSERT_NE(group, nullptr);
  _TTableGLDimAccount links(db_.get());
  links.Open();
  links.Insert();
  links.Obj().Dim->SetAsString("01");
  links.Obj().AccountNumber->SetAsString(group->FieldByNameZv("LedgerAccount")->AsString());
  links.Post();
  EXPECT_EQ(Gathered(heads), "");
  heads.Cancel();
}

}  // namespace
}  // namespace zv
