// The settlement engine: both passes, the balance modes, currencies that never pair, exchange
// differences settled to themselves, the settlement rows and ids written, and the failures that
// answer false with their message.
#include "tables/gl/gl_settlement.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/zv_field.h"
#include "foundation/text_helpers.h"
#include "tables/ar/ar_customer.h"
#include "tables/ar/ar_settled.h"
#include "tables/ar/ar_trans.h"
#include "tests/tables/gl/gl_fixture.h"

namespace zv::testing {
namespace {

// The part of a customer transaction that the tests vary. An invoice has a positive Amount and a
// payment a negative one; SettledId 0 means that no settlement id has been drawn yet.
struct Trans {
  double Amount;
  std::string Invoice, Reference, Currency;
  int32_t RecordType, SettledId;
};

Trans Tr(double amount, const char* invoice, const char* reference = "", const char* currency = "",
         int32_t recordType = 0, int32_t settledId = 0) {
  return {amount, invoice, reference, currency, recordType, settledId};
}

class Settlement : public GlTest {
protected:
  void SetUp() override {
    GlTest::SetUp();
    SetCustomer(_cbBalanceToInvoice);
  }
  // Edits customer 17 if index 1 already finds it and inserts it otherwise, so a test can call
  // this again to change the balance mode without a second customer 17.
  void SetCustomer(int32_t mode) {
    _TTableARCustomer c(db_.get());
    c.Open();
    c.SetIndexNumber(1);
    if (c.Findkey({Variant("17")})) {
      c.Edit();
    } else {
      c.Insert();
      c.Obj().Number->SetAsString("17");
      c.Obj().Name->SetAsString("Jón");
    }
    c.Obj().BalMode->SetAsInteger(mode);
    c.Post();
  }
  int32_t Add(const Trans& t) {
    _TTableARTrans a(db_.get());
    a.Open();
    a.Insert();
    ARTransObject& o = a.Obj();
    o.Customer->SetAsString("17");
    o.JournalDate->SetAsDate(D(1, 2, 2024));
    o.InvoiceNumber->SetAsString(t.Invoice);
    o.Reference->SetAsString(t.Reference);
    // The amounts as booked: the entry's field rules would round them to the company's decimals.
    a.AssignValueNoChangeEvent(o.Amount, Variant(t.Amount));
    a.AssignValueNoChangeEvent(o.CurAmount, Variant(t.Amount));
    o.CurrencyCode->SetAsString(t.Currency);
    o.ARRecordType->SetAsInteger(t.RecordType);
    o.SettledId->SetAsInteger(t.SettledId);
    a.Post();
    return o.RecordId->AsInteger();
  }
  // Adds the transactions of those record ids to the engine.
  void Feed(TzvARSettlement& engine, const std::vector<int32_t>& ids) {
    _TTableARTrans a(db_.get());
    a.Open();
    for (int32_t id : ids) {
      // A failed assertion leaves Feed but not its caller: the test is marked failed, yet settling
      // goes on with the transactions added so far.
      ASSERT_TRUE(a.Findkey({Variant(id)}));
      engine.AddARTransaction(a.Obj(), 0);
    }
  }
  struct State {
    double Settled;
    int32_t Type;
    int32_t Id;
  };
  // Reads the transaction through a newly opened table, so the tests judge what the engine stored
  // rather than the record it was fed.
  State Of(int32_t id) {
    _TTableARTrans a(db_.get());
    a.Open();
    EXPECT_TRUE(a.Findkey({Variant(id)}));
    return {a.Obj().SettleCurAmount->AsFloat(), a.Obj().SettledType->AsInteger(), a.Obj().SettledId->AsInteger()};
  }
  struct Row {
    int32_t Origin, Link;
    double Amount;
    int32_t Group;
    bool operator==(const Row&) const = default;
  };
  // Collects the settlement rows in the order the table walks them. Tests address rows by
  // position, so a change of that order breaks them.
  std::vector<Row> Rows() {
    _TTableARSettled s(db_.get());
    s.Open();
    std::vector<Row> v;
    for (s.First(); !s.Eof(); s.Next())
      v.push_back({s.FieldByNameZv("OriginId")->AsInteger(), s.FieldByNameZv("LinkToRecordId")->AsInteger(),
                   s.FieldByNameZv("SettlementCurAmount")->AsFloat(), s.FieldByNameZv("GroupId")->AsInteger()});
    return v;
  }
  // Settles the transactions of those ids; answers DoSettle's result.
  bool Settle(const std::vector<int32_t>& ids, bool balanceModes, std::string* message = nullptr) {
    TzvARSettlement engine(db_.get());
    Feed(engine, ids);
    engine.SetBalMode(balanceModes);
    const bool ok = engine.DoSettle(0, "");
    if (message) *message = engine.fExceptionMessage;
    return ok;
  }
};

TEST_F(Settlement, AnInvoiceAndAPartPaymentSettleToEachOther) {
  // The blanks around 55 must not keep the invoice from pairing with the payment. Of 1000 against
  // 600 the smaller amount settles on both sides, which leaves 400 open on the invoice and nothing
  // on the payment.
  const int32_t invoice = Add(Tr(1000, " 55 "));
  const int32_t payment = Add(Tr(-600, "55"));
  ASSERT_TRUE(Settle({invoice, payment}, true));
  const State i = Of(invoice), p = Of(payment);
  EXPECT_EQ(i.Settled, 600);
  EXPECT_EQ(i.Type, _cbPartlySettled);
  EXPECT_EQ(p.Settled, -600);
  EXPECT_EQ(p.Type, _cbFullySettled);
  EXPECT_NE(i.Id, 0);
  EXPECT_NE(p.Id, 0);
  EXPECT_NE(i.Id, p.Id);
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // The expected group is taken from the first row itself, so this line checks origin, link and
  // amount; the next one checks that both rows share the group, and the last that it is not 0.
  EXPECT_EQ(rows[0], (Row{invoice, payment, 600, rows[0].Group}));
  EXPECT_EQ(rows[1], (Row{payment, invoice, -600, rows[0].Group}));
  EXPECT_NE(rows[0].Group, 0);
}

TEST_F(Settlement, ThePassesFollowTheBalanceMode) {
  struct Case {
    const char* What;
    int32_t Mode;
    bool BalanceModes;
    std::vector<Trans> Transactions;
    double FirstSettled;
  };
  // Where a reference pairs the two, the remainder decides: 100 - 99.5 leaves 0.5 and nothing
  // settles, while 100 - 99.995 leaves 0.005 and 99.995 settles. The cancelling pair also shows
  // that R and r count as one reference.
  const Case cases[] = {
      {"other invoices, to the invoice", _cbBalanceToInvoice, true,
       {Tr(500, "1"), Tr(-500, "2")}, 0},
      {"other invoices, to the oldest debt", _cbBalanceToOldestDebt, true,
       {Tr(500, "1"), Tr(-500, "2")}, 500},
      {"other invoices, no balance modes", _cbBalanceToInvoice, false,
       {Tr(500, "1"), Tr(-500, "2")}, 500},
      {"a reference whose amounts do not cancel", _cbBalanceToInvoice, true,
       {Tr(100, "", "R"), Tr(-99.5, "", "R")}, 0},
      {"a reference whose amounts cancel", _cbBalanceToInvoice, true,
       {Tr(100, "", "R"), Tr(-99.995, "", "r")}, 99.995},
      {"two currencies", _cbBalanceToOldestDebt, false,
       {Tr(100, "1", "", "USD"), Tr(-100, "1", "", "EUR")}, 0},
      {"a manual balance", _cbManualBalance, true, {Tr(100, "1"), Tr(-100, "1")}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetCustomer(c.Mode);
    std::vector<int32_t> ids;
    // Earlier cases leave their transactions on the same customer, but the engine is fed this
    // case's ids alone, so they do not mix.
    for (const Trans& t : c.Transactions) ids.push_back(Add(t));
    EXPECT_TRUE(Settle(ids, c.BalanceModes));
    EXPECT_DOUBLE_EQ(Of(ids[0]).Settled, c.FirstSettled);
  }
}

TEST_F(Settlement, ExchangeDifferencesSettleToThemselvesAndIdsAreKept) {
  const int32_t invoice = Add(Tr(300, "9", "", "", 0, 4242));
  const int32_t payment = Add(Tr(-100, "9"));
  // The difference carries invoice 9 too, yet must take no part in the pairing: had it taken 7 of
  // the payment, the invoice would show 93 settled instead of 100.
  const int32_t difference = Add(Tr(7, "9", "", "", 6));
  ASSERT_TRUE(Settle({invoice, payment, difference}, false));
  EXPECT_EQ(Of(invoice).Id, 4242) << "an id once drawn stays";
  EXPECT_EQ(Of(invoice).Settled, 100);
  EXPECT_EQ(Of(difference).Settled, 0);
  const std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // After the two rows of the pair comes one that links the difference to itself with amount 0, in
  // the pair's group.
  EXPECT_EQ(rows[2], (Row{difference, difference, 0, rows[0].Group}));
}

TEST_F(Settlement, NothingToPairAndMissingPartiesAnswerWithoutWriting) {
  const int32_t lone = Add(Tr(100, "1"));
  EXPECT_TRUE(Settle({lone}, true));
  EXPECT_EQ(Of(lone).Type, _cbNotSettled);
  const int32_t payment = Add(Tr(-100, "1"));
  TzvARSettlement engine(db_.get());
  Feed(engine, {lone, payment});
  // These two would cancel on invoice 1, so the empty settlement table at the end shows that the
  // unknown customer stops DoSettle before it writes a row.
  engine.fRecordsOwner = "404";
  engine.SetBalMode(true);
  EXPECT_FALSE(engine.DoSettle(0, ""));
  EXPECT_EQ(engine.fExceptionMessage, "Finn ekki skuldunaut 404 í fyrirtæki VH");
  EXPECT_TRUE(Rows().empty());
}

TEST_F(Settlement, PartSettlementsInStepsKeepEachOtherInEitherOrder) {
  // A second settlement of an invoice must add to the first, never undo it.
  const double orders[][2] = {{-600, -400}, {-400, -600}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    const int32_t invoice = Add(Tr(1000, "31"));
    const int32_t first = Add(Tr(order[0], "31"));
    ASSERT_TRUE(Settle({invoice, first}, true));
    EXPECT_EQ(Of(invoice).Type, _cbPartlySettled);
    const int32_t second = Add(Tr(order[1], "31"));
    // The first payment is left out of this run. In the first order the invoice enters with 600 of
    // 1000 settled, so 400 is open and the second payment fills it; starting from 0 again would
    // end at 400.
    ASSERT_TRUE(Settle({invoice, second}, true));
    const State i = Of(invoice), a = Of(first), b = Of(second);
    EXPECT_EQ(i.Settled, 1000);
    EXPECT_EQ(i.Type, _cbFullySettled);
    EXPECT_EQ(a.Settled, order[0]);
    EXPECT_EQ(a.Type, _cbFullySettled);
    EXPECT_EQ(b.Settled, order[1]);
    EXPECT_EQ(b.Type, _cbFullySettled);
    int32_t rowsOfInvoice = 0, rowsOfFirst = 0;
    for (const Row& r : Rows()) {
      rowsOfInvoice += r.Origin == invoice;
      rowsOfFirst += r.Origin == first;
    }
    EXPECT_EQ(rowsOfInvoice, 2);
    EXPECT_EQ(rowsOfFirst, 1);
  }
}

TEST_F(Settlement, ASingleTransactionSettlesAgainstItsInvoice) {
  const int32_t invoice = Add(Tr(800, "77"));
  const int32_t other = Add(Tr(-50, "78"));
  const int32_t payment = Add(Tr(-800, "77"));
  TzvARSettlement engine(db_.get());
  // No Feed here: the engine gets one record id and finds the matching invoice in the table
  // itself. The -50 on invoice 78 belongs to the same customer and must stay untouched.
  ASSERT_TRUE(engine.DoSettleSingleARTransactionToInvoice(payment, 0, ""));
  EXPECT_EQ(Of(invoice).Type, _cbFullySettled);
  EXPECT_EQ(Of(payment).Type, _cbFullySettled);
  EXPECT_EQ(Of(other).Type, _cbNotSettled);
  EXPECT_FALSE(engine.DoSettleSingleARTransactionToInvoice(999, 0, ""));
  EXPECT_EQ(engine.fExceptionMessage, "Finn ekki skuldunautahreyfingu fyrir jöfnun í fyrirtæki VH");
}

}  // namespace
}  // namespace zv::testing
