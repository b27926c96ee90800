// The payables payment journal: what a payment line may pay, the batch totals its lines keep, the
// batch statuses that forbid a delete, and the local amounts a local-currency batch fills in.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/packed_dates.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_payment_head.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_trans.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ge/account_periods.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"
#include "vocabulary/validation_texts.h"
#include "vocabulary/combo_types_0001_0099.h"

namespace zv::testing {
namespace {

// Runs the payment head and line tables against a company database, with a vendor and a booked
// invoice for the lines to pay. The fixture keeps one open head table and one line table that
// follows it, so a new line joins the batch the head cursor stands on; AddHead therefore has to
// come before AddLine or Gathered. Tests then read totals, messages or stored rows back through
// the same tables, or through fresh ones where the result must not rest on an open cursor. The
// two-user test opens its own connections instead, so that both users really compete.
class APPaymentJournal : public CompanyTest {
protected:
  // Vendor 10 is open and vendor 20 blocked. Paying fills in vendor 10 and invoice R-1, so the
  // records made here are what lets an unchanged line pass validation.
  void SetUp() override {
    CompanyTest::SetUp();
    for (auto [number, blocked] : {std::pair{"10", false}, std::pair{"20", true}})
      Post<_TTableAPVendor>([&](TzvTable& t) {
        t.FieldByNameZv("Number")->SetAsString(number);
        t.FieldByNameZv("Name")->SetAsString(std::string("Birgir ") + number);
        t.FieldByNameZv("Blocked")->SetAsBoolean(blocked);
      });
    // R-1 is booked for vendor 10 only; the refusal of R-9 rests on no such invoice being posted
    // here.
    Post<_TTableAPInvoicePostedHead>([](TzvTable& t) {
      t.FieldByNameZv("Vendor")->SetAsString("10");
      t.FieldByNameZv("InvoiceNumber")->SetAsString("R-1");
    });
    heads_ = std::make_unique<_TTableAPInvoicePaymentHead>(db_.get());
    heads_->Open();
    lines_ = std::make_unique<_TTableAPInvoicePaymentLine>(db_.get());
    lines_->Open();
    lines_->ActiveMaster(heads_.get());
  }
  // The lines go first because they hold a pointer to heads_, and both go before the base class
  // tears down, since they were built on db_.
  void TearDown() override {
    lines_.reset();
    heads_.reset();
    CompanyTest::TearDown();
  }
  // Stores one record through a table of its own, so the cursors of heads_ and lines_ do not move.
  // The fill callback runs between Insert and Post, when the fields can be set.
  template <class T>
  void Post(const std::function<void(TzvTable&)>& fill) {
    T t(db_.get());
    t.Open();
    t.Insert();
    fill(t);
    t.Post();
  }
  // Leaves the head cursor on the new batch, so lines added next belong to it. The id is read
  // after Post, from the stored record.
  int32_t AddHead(int32_t status = 0) {
    heads_->Insert();
    heads_->Obj().Code->SetAsString("GR");
    heads_->Obj().BatchStatus->SetAsInteger(status);
    heads_->Post();
    return heads_->Obj().RecordId->AsInteger();
  }
  // A line of the current batch paying `pay` of an open `open` on ledger entry `origin`.
  static void Paying(APInvoicePaymentLineObject& l, double open, double pay, int32_t origin) {
    l.VendorNumber->SetAsString("10");
    l.InvoiceNumber->SetAsString("R-1");
    // The open amount and the invoice amount are set alike; a part payment differs only in
    // CurPayAmount, as in 60 paid of 100.
    l.CurAmountUnSettled->SetAsFloat(open);
    l.CurInvoiceAmount->SetAsFloat(open);
    l.CurPayAmount->SetAsFloat(pay);
    // With this origin type an invoice number is demanded; the cases below that need no invoice
    // switch to _cbAPGLJournal.
    l.OriginType->SetAsInteger(_cbAPPostedInvoice);
    l.OriginId->SetAsInteger(origin);
  }
  // Posts without calling Validate first, unlike Gathered, which validates and stores nothing.
  void AddLine(double open, double pay, int32_t origin) {
    lines_->Insert();
    Paying(lines_->Obj(), open, pay, origin);
    lines_->Post();
  }
  // The messages one validation of a new line of the current batch gathers ('' when it passes).
  std::string Gathered(const std::function<void(APInvoicePaymentLineObject&)>& change) {
    db_->OnShowValidateErrorEvent = [](TDataSet*, const std::vector<std::string>&) {};
    std::string gathered;
    // The text is assigned, not appended, so the last message handed over is the one returned.
    lines_->OnThrowValidateMessage = [&](TzvTable&, const std::string& text, TField*) { gathered = text; };
    lines_->Insert();
    // Starts from a line that passes, paying 100 of 100 on entry 0, so that a refusal comes from
    // what the change did.
    Paying(lines_->Obj(), 100, 100, 0);
    change(lines_->Obj());
    try {
      lines_->Validate(nullptr);
    } catch (const std::exception&) {
      // Gathered messages end the validation silently once shown.
    }
    // Drops the inserted line, so no case leaves a row behind for the next one to collide with.
    lines_->Cancel();
    // The handler holds a reference to the local string, which is gone after the return, so it
    // must not stay installed.
    lines_->OnThrowValidateMessage = nullptr;
    db_->OnShowValidateErrorEvent = nullptr;
    return gathered;
  }
  // Declared before lines_, which points at it: members are destroyed in reverse order, so the
  // lines would go first here too.
  std::unique_ptr<_TTableAPInvoicePaymentHead> heads_;
  std::unique_ptr<_TTableAPInvoicePaymentLine> lines_;
};

// Against an open amount of 100, paying 100 or 0 passes, 150 is more than open and -50 has the
// wrong sign. The other cases change the vendor, the invoice or the ledger entry.
TEST_F(APPaymentJournal, LineRulesRefuseWhatCannotBePaid) {
  AddHead();
  AddLine(300, 300, 77);  // pays ledger entry 77 already
  struct Case {
    const char* Name;
    std::function<void(APInvoicePaymentLineObject&)> Change;
    std::string Expected;  // '' when the line passes
  } cases[] = {
      {"exactly the open amount", [](APInvoicePaymentLineObject&) {}, ""},
      {"nothing paid", [](APInvoicePaymentLineObject& l) { l.CurPayAmount->SetAsFloat(0); }, ""},
      {"more than open", [](APInvoicePaymentLineObject& l) { l.CurPayAmount->SetAsFloat(150); },
       MapIdToValidationText(152)},
      {"wrong sign", [](APInvoicePaymentLineObject& l) { l.CurPayAmount->SetAsFloat(-50); },
       MapIdToValidationText(151)},
      {"no vendor", [](APInvoicePaymentLineObject& l) { l.VendorNumber->SetAsString(""); },
       "Vantar að velja lánardrottinn"},
      {"blocked vendor",
       [](APInvoicePaymentLineObject& l) {
         // R-1 is not booked for vendor 20, so the origin type changes too; the case is then about
         // the blocked vendor and not about a missing invoice.
         l.VendorNumber->SetAsString("20");
         l.OriginType->SetAsInteger(_cbAPGLJournal);
       },
       "Lánardrottinn 20 er lokaður"},
      {"unknown vendor",
       [](APInvoicePaymentLineObject& l) {
         l.VendorNumber->SetAsString("99");
         l.OriginType->SetAsInteger(_cbAPGLJournal);
       },
       "Lánardrottinn 99 er ekki til"},
      {"invoice not booked", [](APInvoicePaymentLineObject& l) { l.InvoiceNumber->SetAsString("R-9"); },
       "Finn ekki reikning númer R-9 fyrir lánardrottinn 10"},
      {"no invoice number", [](APInvoicePaymentLineObject& l) { l.InvoiceNumber->SetAsString(""); },
       "Þú verður að slá inn númer reiknings"},
      {"an item without invoice",
       [](APInvoicePaymentLineObject& l) {
         // The same empty number is refused in the case above; the origin type alone makes the
         // difference.
         l.InvoiceNumber->SetAsString("");
         l.OriginType->SetAsInteger(_cbAPGLJournal);
       },
       ""},
      {"entry paid by another line", [](APInvoicePaymentLineObject& l) { l.OriginId->SetAsInteger(77); },
       "Valinn reikningur lánardrottins er þegar til í greiðsludagbók"},
  };
  for (const Case& c : cases) {
    const std::string gathered = Gathered(c.Change);
    // A passing line must give no text at all, while a refusal is searched for within the text,
    // which may hold more than the expected words.
    if (c.Expected.empty())
      EXPECT_EQ(gathered, "") << c.Name;
    else
      EXPECT_NE(gathered.find(c.Expected), std::string::npos) << c.Name << ": " << gathered;
  }
}

// The first line pays 60 of 100 and the second asks for just the remaining 40, yet it is refused:
// an entry may stand on one payment line, whatever is left open.
TEST_F(APPaymentJournal, ASecondBatchPayingTheSameEntryIsRefusedButTheLineItselfIsNot) {
  AddHead();
  AddLine(100, 60, 5);
  // The stored line validated again does not find itself.
  lines_->Edit();
  EXPECT_NO_THROW(lines_->Validate(nullptr));
  lines_->Cancel();
  // Moves the head cursor to a second batch, so the line inserted next is not in the batch of the
  // first.
  AddHead();
  lines_->Insert();
  Paying(lines_->Obj(), 100, 40, 5);
  EXPECT_THROW(lines_->Validate(nullptr), std::exception);
  lines_->Cancel();
}

// Two users putting one ledger entry into two payment batches at the same moment, each past the
// validation before the other wrote: the entry would be paid twice. One line is stored, the later
// user meets the validation's words.
TEST_F(APPaymentJournal, TwoUsersPayingOneEntryInTwoBatchesAtOnceStoreOneLine) {
  constexpr const char* kTaken = "Valinn reikningur lánardrottins er þegar til í greiðsludagbók";
  // Each round pays an entry of its own, so a line stored in an earlier round cannot cause the
  // refusal in a later one.
  auto origin = [](int round) { return 500 + round; };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "paylines", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station needs its own connection and user; the fixture's tables are not shared
             // with it.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableAPInvoicePaymentHead heads(db.get());
               heads.Open();
               _TTableAPInvoicePaymentLine lines(db.get());
               lines.Open();
               lines.ActiveMaster(&heads);
               heads.Insert();
               heads.Obj().Code->SetAsString(station == 0 ? "GA" : "GB");
               heads.Post();
               lines.Insert();
               Paying(lines.Obj(), 100, 60, origin(round));
               lines.Validate(nullptr);
               // Stands between Validate and Post so that both users have passed validation before
               // either stores. The refusal then has to come from Post itself.
               together();
               lines.Post();
               return 0;
             } catch (const std::exception& e) {
               return StationRefusal(*db, e, kTaken, station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) {
             _TTableAPInvoicePaymentLine rows(db_.get());
             // Counts only this round's entry, through the fixture's own connection; one stored
             // line is expected whichever user came first.
             const int stored = CountStored(rows, [&](_TTableAPInvoicePaymentLine& t) { return t.Obj().OriginId->AsInteger() == origin(round); });
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

TEST_F(APPaymentJournal, BatchTotalFollowsItsLines) {
  AddHead();
  AddLine(100, 100, 1);
  AddLine(500, 250, 2);
  // The vendor names the line.
  EXPECT_EQ(lines_->Obj().Text->AsString(), "Birgir 10");
  // heads_ is read without finding the record again, so posting a line must also bring the
  // master's current record up to date: 100 + 250 = 350.
  EXPECT_DOUBLE_EQ(heads_->Obj().CurTotalDebet->AsFloat(), 350);
  lines_->First();
  lines_->Edit();
  lines_->Obj().CurPayAmount->SetAsFloat(80);
  lines_->Post();
  // Editing adds the difference and not the new amount: 350 - 100 + 80 = 330.
  EXPECT_DOUBLE_EQ(heads_->Obj().CurTotalDebet->AsFloat(), 330);
  // Removes the line just edited, so the total falls by its present 80 and not its first 100: 330
  // - 80 = 250.
  lines_->Delete();
  EXPECT_DOUBLE_EQ(heads_->Obj().CurTotalDebet->AsFloat(), 250);
  EXPECT_EQ(heads_->Obj().LineCounter->AsInteger(), 1);
}

TEST_F(APPaymentJournal, OnlyBatchesTheBankHasNotTakenMayBeDeleted) {
  const struct {
    int32_t Status;
    const char* Refusal;  // nullptr: may be deleted
  } cases[] = {
      {0, nullptr},
      {1, nullptr},
      {2, "Greiðslubunka með bunkastöðuna \"Lokið\" má ekki fella."},
      {3, "Greiðslubunka með bunkastöðuna \"Lokið með villum\" má ekki fella."},
      {4, nullptr},
      {5, "Greiðslubunka með bunkastöðuna \"Í bið\" má ekki fella."},
      {6, nullptr},
      {7, "Greiðslubunka með bunkastöðuna \"Bókaður\" má ekki fella."},
  };
  for (const auto& c : cases) {
    AddHead(c.Status);
    std::string error;
    // CanDelete only answers for the current batch, which AddHead has just made. When it allows
    // the delete, the error text must stay empty.
    EXPECT_EQ(heads_->CanDelete(error), c.Refusal == nullptr) << c.Status;
    EXPECT_EQ(error, c.Refusal ? c.Refusal : "") << c.Status;
  }
}

TEST_F(APPaymentJournal, ABatchDeletedAloneTakesItsLinesAndLocalAmountsFollowTheCurrency) {
  // The id is kept because the batch is later found, and its lines looked for, through other
  // tables.
  const int32_t head = AddHead();
  AddLine(100, 70, 1);
  // A local-currency batch: the line's local amounts are its currency amounts, at rate 1.
  EXPECT_DOUBLE_EQ(lines_->Obj().PayAmount->AsFloat(), 70);
  EXPECT_DOUBLE_EQ(lines_->Obj().AmountUnSettled->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(lines_->Obj().InvoiceAmount->AsFloat(), 100);
  EXPECT_DOUBLE_EQ(lines_->Obj().Exchange->AsFloat(), 1);
  EXPECT_DOUBLE_EQ(heads_->Obj().TotalDebet->AsFloat(), 70);
  // AddHead sets no currency, so the code must have been filled in by the table.
  EXPECT_FALSE(heads_->Obj().CurrencyCode->AsString().empty());
  // Detaches the lines from the fixture's head, so the delete below has no open line table
  // following it and must remove the lines by itself.
  lines_->ActiveMaster(nullptr);

  _TTableAPInvoicePaymentHead alone(db_.get());
  alone.Open();
  ASSERT_TRUE(alone.Findkey({Variant(head)}));
  alone.Delete();
  _TTableAPInvoicePaymentLine left(db_.get());
  left.Open();
  // The same id as lower and upper bound limits the table to this batch; standing at the end right
  // after First means no line is left.
  left.SetRange({Variant(head)}, {Variant(head)});
  left.First();
  EXPECT_TRUE(left.Eof());
}

TEST_F(APPaymentJournal, TheMoneyGoesToTheVendorsAccountOrToTheEntrysPaymentSlip) {
  // The period covers the ledger entry's date, 2 April 2024.
  Post<_TTableGeAccountPeriod>([](TzvTable& t) {
    t.FieldByNameZv("PeriodId")->SetAsString("2024");
    t.FieldByNameZv("FromDate")->SetAsDate(PackDate(2024, 1, 1));
    t.FieldByNameZv("ToDate")->SetAsDate(PackDate(2024, 12, 31));
  });
  _TTableAPVendor vendors(db_.get());
  vendors.Open();
  // The loop stops on vendor 10 or at the end of the table, and the assertion after it tells the
  // two apart.
  for (vendors.First(); !vendors.Eof() && BOff(vendors.Obj().Number->AsString()) != "10";) vendors.Next();
  ASSERT_FALSE(vendors.Eof());
  vendors.Edit();
  vendors.Obj().SSNumber->SetAsString("5501692829");
  vendors.Obj().BankCode->SetAsString("0111");
  vendors.Obj().BankAccGroup->SetAsString("26");
  vendors.Obj().BankAccount->SetAsString("123456");
  vendors.Post();
  _TTableAPTrans ledger(db_.get());
  ledger.Open();
  ledger.Insert();
  ledger.Obj().Vendor->SetAsString("10");
  ledger.Obj().JournalDate->SetAsDate(PackDate(2024, 4, 2));
  ledger.Obj().Amount->SetAsFloat(-100);
  ledger.Obj().APRecordType->SetAsInteger(3);
  ledger.Post();
  const int32_t entry = ledger.Obj().RecordId->AsInteger();
  AddHead();
  AddLine(100, 100, entry);
  using Columns = std::vector<std::string>;
  // Opens a new table on each call, so the second reading cannot repeat values held by the first.
  // The test stores a single line, which First finds.
  auto columns = [&] {
    _TTableAPInvoicePaymentLine t(db_.get());
    t.Open();
    t.First();
    Columns out;
    for (const char* name : {"BankCode", "BankAccGroup", "BankAccount", "SlipNumber", "BankSSNumber"})
      out.push_back(t.FieldByNameZv(name)->AsString());
    return out;
  };
  EXPECT_EQ(columns(), (Columns{"0111", "26", "123456", "", "5501692829"}));
  // Only the ledger entry is edited; the payment line is left alone, so its bank columns have to
  // follow the entry. The slip's account replaces the vendor's, while BankSSNumber still comes
  // from the vendor.
  ledger.Edit();
  ledger.Obj().UseOCR->SetAsBoolean(true);
  ledger.Obj().OCRBank->SetAsString("0515");
  ledger.Obj().OCRBankAccType->SetAsString("66");
  ledger.Obj().OCRBankAccount->SetAsString("778899");
  ledger.Obj().OCRSlipNumber->SetAsString("S-42");
  ledger.Post();
  EXPECT_EQ(columns(), (Columns{"0515", "66", "778899", "S-42", "5501692829"}));
}

TEST_F(APPaymentJournal, LayoutsMatchTheRecordDescriptions) {
  // Each triple gives name, offset and size: HeadType takes 4 bytes from 30, so FixedFiller starts
  // at 34. A field that moves or changes size fails here.
  ExpectFieldsAt(kAPInvoicePaymentHeadLayout, {{"HeadType", 30, 4},
                                               {"FixedFiller", 34, 10},
                                               {"Code", 102, 5},
                                               {"BankAccount", 304, 11},
                                               {"BatchStatus", 381, 4},
                                               {"DatePaid", 397, 8}});
  ExpectFieldsAt(kAPInvoicePaymentLineLayout,
                 {{"VendorNumber", 123, 13}, {"OriginId", 242, 4}, {"PaymentGroupID", 408, 4}, {"Discount", 452, 8}});
}

}  // namespace
}  // namespace zv::testing
