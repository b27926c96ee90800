// The customer ledger: its record layout, an entry through the table class on an installation
// and the order of its customer and voucher keys.
#include "tables/ar/ar_trans.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/table_ids.h"
#include "engine/table_registry.h"
#include "engine/zv_field.h"
#include "foundation/date_time.h"
#include "tables/so/so_payment_plan.h"
#include "vocabulary/combo_types_0001_0099.h"
#include "tests/support/two_station_rounds.h"
#include "tests/tables/ar/company_fixture.h"

namespace zv::testing {
namespace {

TEST(ARTransLayout, FieldsSitAtTheirRecordOffsets) {
  // Each row gives a field's name, its offset in the record and its length in bytes. Customer
  // takes 13 bytes and Voucher 11, one more than the 12 and 10 characters their values are padded
  // to. Only these twelve of the 54 fields are pinned one by one; the record length and the two
  // counts below guard the rest.
  ExpectFieldsAt(kARTransLayout, {{"Origin", 102, 4},
                                  {"Customer", 114, 13},
                                  {"Voucher", 131, 11},
                                  {"Text", 150, 41},
                                  {"DebCred", 230, 4},
                                  {"Amount", 234, 8},
                                  {"ExchAdjusted", 318, 1},
                                  {"SettledType", 343, 4},
                                  {"ARRecordType", 396, 4},
                                  {"Request", 408, 21},
                                  {"IsPrescription", 463, 1},
                                  {"CustLedgerCode", 464, 5}});
  EXPECT_EQ(LayoutRecordLength(kARTransLayout), 546);
  EXPECT_EQ(kARTransLayout.Fields.size(), 54u);
  EXPECT_EQ(kARTransLayout.Keys.size(), 18u);
  // The classes have to be registered before the lookup by table id. The comparison is by address,
  // so the registry must return this very class object and not an equal one.
  RegisterDataLayerTableClasses();
  EXPECT_EQ(ReturnzvTableClass(IDTABLEARTRANSACTIONS), &k_TTableARTransClass);
}

// Add posts a journal entry through the fixture's connection, and the tests read it back through a
// table object of their own, so what they compare has gone through the stored record.
class ARTransTable : public CompanyTest {
protected:
  void Add(const std::string& customer, const std::string& voucher, TDateTime date, double amount,
           int32_t headId) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    ARTransObject& o = t.Obj();
    o.Origin->SetAsInteger(_cbARJournal);
    o.HeadId->SetAsInteger(headId);
    o.Customer->SetAsString(customer);
    o.Voucher->SetAsString(voucher);
    o.JournalDate->SetAsDateTime(date);
    o.Amount->SetAsFloat(amount);
    // The side follows from the sign: -1250.75 becomes a credit, and zero counts as a debit.
    o.DebCred->SetAsInteger(amount < 0 ? _cbCredit : _cbDebet);
    t.Post();
  }
};

TEST_F(ARTransTable, EntryReadsBackThroughTheTableClass) {
  const TDateTime date = EncodeDate(2026, 5, 31);
  Add("17", "R-1", date, -1250.75, 41);
  _TTableARTrans t(db_.get());
  t.Open();
  EXPECT_EQ(t.RecFixedSize(), 546);
  t.SetIndexNumber(1);
  // Key 1 is searched by origin, head id and a third part of 0. Origin and head id are the values
  // Add wrote; it sets nothing for the third.
  ASSERT_TRUE(t.Findkey({Variant(_cbARJournal), Variant(41), Variant(0)}));
  ARTransObject& o = t.Obj();
  EXPECT_EQ(o.Customer->AsString(), RightJustified("17", 12));
  EXPECT_EQ(o.Voucher->AsString(), RightJustified("R-1", 10));
  // The company keeps krónur whole: the amount is rounded to its decimals as it is entered.
  EXPECT_EQ(o.Amount->AsFloat(), -1251);
  EXPECT_EQ(o.DebCred->AsInteger(), _cbCredit);
  EXPECT_EQ(o.JournalDate->AsDateTime(), date);
  EXPECT_EQ(o.RecordCreator->AsString(), "jon");
}

TEST_F(ARTransTable, CustomersAndVouchersSortAsNumbers) {
  const TDateTime date = EncodeDate(2026, 1, 2);
  // Plain text order would put 100 before 20 before 9, and 1000 before 7 before 80. Padding on the
  // left makes the text order agree with the numeric one. The records are added in neither order,
  // so a key that merely kept the order of entry would fail too.
  Add("100", "7", date, 1, 1);
  Add("9", "1000", date, 2, 2);
  Add("20", "80", date, 3, 3);
  EXPECT_EQ(InKeyOrder<_TTableARTrans>(2, "Customer"),
            AllRightJustified({"9", "20", "100"}, 12));
  EXPECT_EQ(InKeyOrder<_TTableARTrans>(5, "Voucher"),
            AllRightJustified({"7", "80", "1000"}, 10));
}

TEST_F(ARTransTable, EntriesShowTheirPostingGroupOnlyWhereAClaimMayHaveSeveral) {
  struct Case {
    int32_t Municipal, SeveralGroups;
    bool Shown;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, false}, {1, 0, false}, {1, 1, true}};
  for (const Case& c : cases) {
    db_->SetGeCtrlNumber(16400, c.Municipal);
    db_->SetGeCtrlNumber(16408, c.SeveralGroups);
    // A new table is opened after both control numbers are set, so each case sees the field states
    // that belong to its own settings. The posting group needs both numbers at 1; one alone leaves
    // it hidden with view id 0.
    _TTableARTrans t(db_.get());
    t.Open();
    EXPECT_EQ(t.Obj().CustLedgerCode->VisibleSystemState(), c.Shown) << c.Municipal << c.SeveralGroups;
    EXPECT_EQ(t.Obj().CustLedgerCode->Viewid, c.Shown ? 8450 : 0);
    EXPECT_FALSE(t.Obj().ExchStatus->VisibleSystemState());
  }
}

TEST_F(ARTransTable, ViewFilterShowsOpenEntriesOfOneCurrency) {
  struct Entry {
    const char* Voucher;
    int Settled;
    const char* Currency;
  };
  // Voucher 3 is fully settled and so appears in none of the lists, while partly settled voucher 2
  // still counts as open. Voucher 4 has its currency in lower case and must be found under EUR all
  // the same.
  const Entry entries[] = {{"1", _cbNotSettled, "ISK"}, {"2", _cbPartlySettled, "EUR"},
                           {"3", _cbFullySettled, "EUR"}, {"4", _cbNotSettled, "eur"}};
  {
    _TTableARTrans t(db_.get());
    t.Open();
    for (const Entry& e : entries) {
      t.Insert();
      t.Obj().Customer->SetAsString("17");
      t.Obj().Voucher->SetAsString(e.Voucher);
      t.Obj().SettledType->SetAsInteger(e.Settled);
      t.Obj().CurrencyCode->SetAsString(e.Currency);
      t.Post();
    }
  }
  struct Case {
    const char* Currency;
    std::vector<std::string> Vouchers;
  };
  const Case cases[] = {{"", {"1", "2", "4"}}, {"EUR", {"2", "4"}}, {"USD", {}}};
  _TTableARTrans t(db_.get());
  t.Open();
  // Key 5 sorts by voucher, which gives the collected list a fixed order to compare with.
  t.SetIndexNumber(5);
  for (const Case& c : cases) {
    t.ActivateViewFilter(c.Currency);
    std::vector<std::string> vouchers;
    for (t.First(); !t.Eof(); t.Next()) vouchers.push_back(t.Obj().Voucher->AsString());
    EXPECT_EQ(vouchers, AllRightJustified(c.Vouchers, 10)) << c.Currency;
  }
}

// A card invoice's payment plan ends when its invoice is settled in full, and only then: the plan
// of another invoice, and the plan of a partly settled one, keep running.
TEST_F(ARTransTable, AFullySettledCardInvoiceEndsItsPaymentPlan) {
  _TTableSOPaymentPlanHead plans(db_.get());
  plans.Open();
  // Invoice 502 gets a plan but no ledger entry, so its plan shows whether settling 501 touches
  // plans of other invoices. Invoice 503 is the partly settled one.
  for (int32_t invoice : {501, 502, 503}) {
    plans.Insert();
    plans.Obj().Invoice->SetAsInteger(invoice);
    plans.Post();
  }
  auto entry = [&](const char* invoice, int32_t settled) {
    _TTableARTrans t(db_.get());
    t.Open();
    t.Insert();
    ARTransObject& o = t.Obj();
    o.Origin->SetAsInteger(_cbSOInvoice);
    o.Customer->SetAsString("17");
    // The ledger holds the invoice number as text and the plan holds it as an integer, so "501"
    // here has to be matched with 501 there.
    o.InvoiceNumber->SetAsString(invoice);
    o.JournalDate->SetAsDateTime(EncodeDate(2026, 3, 2));
    o.Amount->SetAsFloat(100);
    o.DebCred->SetAsInteger(_cbDebet);
    o.SettledType->SetAsInteger(settled);
    t.Post();
  };
  entry("501", _cbFullySettled);
  entry("503", _cbPartlySettled);
  struct Expected {
    int32_t Invoice;
    bool Canceled;
  };
  for (const Expected& e : {Expected{501, true}, Expected{502, false}, Expected{503, false}}) {
    plans.SetIndexNumber(0);
    // The checks sit inside the loop and would be skipped silently if the plan were missing, so
    // the test also requires that it was found.
    bool found = false;
    for (plans.First(); !plans.Eof(); plans.Next()) {
      if (plans.Obj().Invoice->AsInteger() != e.Invoice) continue;
      found = true;
      EXPECT_EQ(plans.Obj().Canceled->AsBoolean(), e.Canceled) << e.Invoice;
      // Ending a plan also records the user and a reason; a plan that keeps running must have both
      // empty.
      EXPECT_EQ(plans.Obj().CanceledBy->AsString(), e.Canceled ? "jon" : "") << e.Invoice;
      EXPECT_EQ(plans.Obj().CancelText->AsString(), e.Canceled ? "Reikningur jafnaður að fullu" : "") << e.Invoice;
    }
    EXPECT_TRUE(found) << e.Invoice;
  }
}


// Two users settling one card invoice in full at the same moment: both entries are stored and the
// invoice's plan ends once.
TEST_F(ARTransTable, TwoUsersSettlingOneInvoiceAtOnceBothStoreAndThePlanEndsOnce) {
  const int rounds = zv::testing::TwoUserRounds();
  // Counts the ended and the running plans of one invoice, in that order. Counting both tells a
  // plan that was never ended from one that is missing or doubled.
  auto planEnds = [&](int32_t invoice) {
    _TTableSOPaymentPlanHead plans(db_.get());
    plans.Open();
    int ended = 0, running = 0;
    for (plans.First(); !plans.Eof(); plans.Next())
      if (plans.Obj().Invoice->AsInteger() == invoice) (plans.Obj().Canceled->AsBoolean() ? ended : running) += 1;
    return std::pair{ended, running};
  };
  const zv::testing::TTwoUserRounds result = zv::testing::RunTwoUserRounds(
      dir_ / "settling_stations", rounds,
      zv::testing::TTwoUserRound{
          .Prepare =
              [&](int round) {
                _TTableSOPaymentPlanHead plans(db_.get());
                plans.Open();
                plans.Insert();
                // Each round has an invoice number of its own, so plans and entries left by
                // earlier rounds do not enter its count.
                plans.Obj().Invoice->SetAsInteger(700 + round);
                plans.Post();
              },
          .Station = [&](int round, int station, const std::function<void()>& together) {
            // Each station opens its own connection under its own user name. Sharing db_ would not
            // show two users competing for the same plan.
            const std::unique_ptr<TzvDefaultDatabase> db = Connect(station == 0 ? "anna" : "bjorn");
            _TTableARTrans t(db.get());
            t.Open();
            t.Insert();
            ARTransObject& o = t.Obj();
            o.Origin->SetAsInteger(_cbSOInvoice);
            o.Customer->SetAsString("17");
            o.InvoiceNumber->SetAsString(std::to_string(700 + round));
            o.JournalDate->SetAsDateTime(EncodeDate(2026, 3, 2));
            o.Amount->SetAsFloat(100);
            o.DebCred->SetAsInteger(_cbDebet);
            o.SettledType->SetAsInteger(_cbFullySettled);
            // Everything up to here is done ahead, with the entry filled but not yet posted.
            // Calling this any earlier would let the preparation spread the two posts apart, and
            // calling it after Post would leave nothing to compete for.
            together();
            try {
              t.Post();
            } catch (const std::exception& e) {
              // Check only gets the station's number back, 0 for stored and 2 for failed, so the
              // reason is printed here.
              std::fprintf(stderr, "station %d: %s\n", station, e.what());
              return 2;
            }
            return 0;
          },
          .Check = [&](int round, int first, int second) -> std::string {
            const auto [ended, running] = planEnds(700 + round);
            // An empty string means the round passed. Both posts must have succeeded: the station
            // that finds the plan already ended may not fail because of it, and the single plan
            // must be ended with none left running.
            if (first == 0 && second == 0 && ended == 1 && running == 0) return "";
            return "stations " + std::to_string(first) + "/" + std::to_string(second) + ", plans ended " +
                   std::to_string(ended) + ", running " + std::to_string(running);
          }});
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list. Only the first failure is shown.
  EXPECT_TRUE(result.Failures.empty()) << result.Failures.front();
}

}  // namespace
}  // namespace zv::testing
