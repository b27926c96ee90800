// The payables reference tables: their record offsets and the rules that refuse a record (posting
// groups by account kind, report years, a contact number a vendor already has, a vendor's second
// row of one item).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ap/ap_contacts.h"
#include "tables/ap/ap_invoice_head.h"
#include "tables/ap/ap_invoice_line.h"
#include "tables/ap/ap_invoice_mapping.h"
#include "tables/ap/ap_ledger_codes.h"
#include "tables/ap/ap_payment_line.h"
#include "tables/ap/ap_tax_reports.h"
#include "tables/ap/ap_vendor.h"
#include "tables/ap/ap_vendor_items.h"
#include "tables/gl/gl_account.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"
#include "tests/tables/ar/rule_check.h"

namespace zv::testing {
namespace {

// Compares payables record layouts with fixed positions, then drives the tables' validation on
// records that are being inserted or edited. The layout test works on the layout objects alone,
// while the rule tests start from two accounts and vendor 10, which their fixture stores first. A
// rule test fills a record, runs CheckRules on it and then cancels it, posting only where a later
// step needs a stored row to collide with. The last test runs the contact rule from two
// connections at once, where the validation alone cannot see the other user's row.
TEST(APReferenceLayouts, FieldsSitAtTheirRecordOffsets) {
  struct Case {
    const TzvTableLayout& Layout;
    int Length;
    std::vector<FieldAt> Fields;
  } cases[] = {
      {kAPLedgerCodesLayout, 317, {{"LedgerAccount", 138, 11}, {"CommitmentAccount", 250, 11}}},
      {kAPContactLayout, 787, {{"Number", 115, 13}, {"JobTitleCode", 667, 3}}},
      {kAPGroupLayout, 170, {{"Description", 109, 31}}},
      {kAPPublisherLayout, 354, {{"Description", 128, 81}}},
      {kAPRSK201Layout, 359, {{"RSKField06", 151, 8}, {"RSKFieldExt03Amount", 277, 8}}},
      {kAPInvoiceLineMappingLayout, 672, {{"DestinationType", 410, 4}, {"CurrencyCodeFrom", 466, 5}}},
      {kAPInvoiceLineBreakdownLayout, 793, {{"InvoiceLineSequenceNumber", 159, 4}, {"LineId", 489, 4}}},
      {kAPVendorInLayout, 409, {{"ItemUnitCode", 201, 6}, {"ItemUnitQuantity", 333, 8}}},
      {kAPInvoicePaymentLineLayout, 527, {{"OriginType", 238, 4}, {"Discount", 452, 8}}},
      {kAPInvoiceHeadLayout, 634,
       {{"Vendor", 102, 13}, {"OCRBank", 340, 5}, {"POJournalFixedNumber", 537, 4}, {"OriginRecordId", 603, 4}}},
      {kAPInvoiceLineLayout, 624, {{"InvoiceLineType", 147, 4}, {"SubAccount", 389, 13}, {"FromApprovement", 479, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Layout.PhysicalName);
    ExpectFieldsAt(c.Layout, c.Fields);
    // A field added or resized behind the last one listed moves none of the checked offsets; the
    // total length still shows it.
    EXPECT_EQ(LayoutRecordLength(c.Layout), c.Length);
  }
}

class APReferenceRules : public CompanyTest {
protected:
  // The rows go in after the base setup because they are written through db_. Account 2310 gets
  // type 0, which a posting group accepts, and 2000 gets type 1, which it refuses. Vendor 10 is
  // the owner that the contact, item and tax report records name.
  void SetUp() override {
    CompanyTest::SetUp();
    AddAccount("2310", 0);
    AddAccount("2000", 1);
    _TTableAPVendor v(db_.get());
    v.Open();
    v.Insert();
    v.Obj().Number->SetAsString("10");
    v.Post();
  }
  void AddAccount(const std::string& number, int type) {
    _TTableGLAccount t(db_.get());
    t.Open();
    t.Insert();
    t.Obj().Number->SetAsString(number);
    t.Obj().AccountType->SetAsInteger(type);
    t.Post();
  }
};

TEST_F(APReferenceRules, PostingGroupAccountsMustTakePostings) {
  _TTableAPLedgerCodes t(db_.get());
  t.Open();
  // An unknown account is not refused alike everywhere: 9999 breaks a rule as InterestAccount but
  // passes as CommitmentAccount.
  struct Case {
    const char* Field;
    const char* Account;
    const char* Broken;  // empty: accepted
  } cases[] = {
      {"LedgerAccount", "2310", ""},
      {"LedgerAccount", "2000", "Valinn bókhaldslykill fyrir safnreikning verður að vera af tegundinni bókunarlykill."},
      {"InterestAccount", "9999", "Innsleginn bókhaldslykill fyrir vaxtagjöld er ekki til."},
      {"CommitmentAccount", "9999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " " + c.Account);
    t.Insert();
    t.Obj().VendorLedgerCode->SetAsString("0001");
    t.FieldByNameZv(c.Field)->SetAsString(c.Account);
    BrokenRules broken = CheckRules(t);
    // An accepted case must leave no message at all, while a refused one need only have its own
    // message among those reported.
    if (c.Broken[0] == 0) EXPECT_EQ(broken.Messages, "");
    else EXPECT_TRUE(broken.Has(c.Broken)) << broken.Messages;
    // Nothing is posted, so code 0001 can be used again in the next case without meeting a stored
    // row.
    t.Cancel();
  }
}

// The year must be four digits: 24 is too short and 20A4 has a letter in it. The last case has a
// good year, so its mark comes from the negative amount alone.
TEST_F(APReferenceRules, ReportYearAndBox06) {
  _TTableAPRSK201 t(db_.get());
  t.Open();
  struct Case {
    const char* Year;
    double Box06;
    const char* Marked;
  } cases[] = {{"2024", 5, ""}, {"24", 5, "Year"}, {"20A4", 5, "Year"}, {"2024", -1, "RSKField06"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Year);
    t.Insert();
    t.Obj().Year->SetAsString(c.Year);
    t.Obj().Vendor->SetAsString("10");
    t.Obj().RSKField06->SetAsFloat(c.Box06);
    // Marked is compared whole, so a second marked field would fail the case just as a missing one
    // would.
    EXPECT_EQ(CheckRules(t).Marked, c.Marked);
    t.Cancel();
  }
}

TEST_F(APReferenceRules, ContactNumberOnceAVendorAndItemOnceAVendor) {
  _TTableAPContact t(db_.get());
  t.Open();
  t.Insert();
  t.Obj().Vendor->SetAsString("10");
  t.Obj().Number->SetAsString("1");
  EXPECT_EQ(CheckRules(t).Messages, "");
  // The row has to be stored here, since both the edit and the second insert below are judged
  // against it.
  t.Post();
  // Edited, the contact keeps its number; a second contact of that number is refused.
  t.Edit();
  EXPECT_EQ(CheckRules(t).Messages, "");
  t.Cancel();
  t.Insert();
  t.Obj().Vendor->SetAsString("10");
  t.Obj().Number->SetAsString("1");
  EXPECT_TRUE(CheckRules(t).Has("Þegar er tengiliður með þetta númer."));
  t.Cancel();

  // Vendor items go through the same steps as contacts: a first row passes, the stored row passes
  // when edited unchanged, and a second A1 for vendor 10 is refused. Here the marked field is
  // checked instead of the words.
  _TTableAPVendorIn items(db_.get());
  items.Open();
  items.Insert();
  items.Obj().Vendor->SetAsString("10");
  items.Obj().ItemCode->SetAsString("A1");
  EXPECT_EQ(CheckRules(items).Messages, "");
  items.Post();
  items.Edit();
  EXPECT_EQ(CheckRules(items).Messages, "");
  items.Cancel();
  items.Insert();
  items.Obj().Vendor->SetAsString("10");
  items.Obj().ItemCode->SetAsString("A1");
  EXPECT_EQ(CheckRules(items).Marked, "ItemCode");
  items.Cancel();
}

// A contact edited onto a number its vendor already gives another contact meets the rule's words,
// not the record manager's duplicate key.
TEST_F(APReferenceRules, AContactRenumberedOntoATakenNumberIsRefusedInWords) {
  _TTableAPContact t(db_.get());
  t.Open();
  for (const char* number : {"1", "2"}) {
    t.Insert();
    t.Obj().Vendor->SetAsString("10");
    t.Obj().Number->SetAsString(number);
    t.Post();
  }
  // The table still stands on the row posted last, so it is contact 2 that is given number 1.
  t.Edit();
  t.Obj().Number->SetAsString("1");
  EXPECT_TRUE(CheckRules(t).Has("Þegar er tengiliður með þetta númer.")) << CheckRules(t).Messages;
  t.Cancel();
}

// Two users adding one contact number to one vendor at the same moment, each past the validation
// before the other wrote: stored once, the later user meets the validation's words.
TEST_F(APReferenceRules, OneContactNumberAddedTwiceAtOnceIsStoredOnceAndRefusedInWords) {
  // These are the words the validation itself uses, so a refusal that first comes at Post must
  // read the same to the user.
  constexpr const char* kTaken = "Þegar er tengiliður með þetta númer.";
  // Each round has a number of its own, for example 43 for round 3, so a contact stored in one
  // round cannot cause the refusal in another.
  auto number = [](int round) { return std::to_string(40 + round); };
  const TTwoUserRounds rounds = RunTwoUserRounds(
      dir_ / "contacts", TwoUserRounds(),
      {.Prepare = nullptr,
       .Station =
           [&](int round, int station, const std::function<void()>& together) {
             // Each station opens its own connection under its own user name, so neither shares a
             // session with the other or with db_.
             auto db = Connect(station == 0 ? "anna" : "bjorn");
             try {
               _TTableAPContact t(db.get());
               t.Open();
               t.Insert();
               t.Obj().Vendor->SetAsString("10");
               t.Obj().Number->SetAsString(number(round));
               t.Obj().Name->SetAsString(station == 0 ? "Anna" : "Björn");
               // The new record's defaults name codes this company lacks.
               t.Obj().CountryCode->SetAsString("");
               t.Obj().ZipCode->SetAsString("");
               t.Obj().JobTitleCode->SetAsString("");
               // Validation has to come before the meeting point. Both stations then pass it while
               // neither row is stored, and the collision is left for Post to catch.
               t.Validate(nullptr);
               together();
               t.Post();
               return 0;
             } catch (const std::exception& e) {
               // The failure becomes the station's result instead of leaving the lambda; kTaken is
               // handed over as the wording to expect.
               return StationRefusal(*db, e, kTaken, station, round);
             }
           },
       .Check =
           [&](int round, int first, int second) {
             _TTableAPContact rows(db_.get());
             // Stored numbers are padded, so _BOff brings them to the bare form that number(round)
             // returns before the two are compared.
             const int stored = CountStored(rows, [&](_TTableAPContact& t) { return _BOff(t.Obj().Number->AsString()) == number(round); });
             // A round holds with one station stored, the other refused and a single row in the
             // table, whichever station came first.
             return OneTakenOneRefused(first, second, stored, 1);
           }});
  // Every round has to hold; a single bad one fails the test and the collected failures are
  // printed.
  EXPECT_EQ(rounds.Held, rounds.Rounds) << ::testing::PrintToString(rounds.Failures);
}

}  // namespace
}  // namespace zv::testing
